// Recordings and their replays: a recording knows the game and format that made it, the room it
// started in, the game's state every ten seconds and where it ended, reaches the disk as it goes
// and survives the game being stopped from outside; a replay stops where its recording does and
// says at once when it no longer matches.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/recording.h"
#include "run_command.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;

std::string game() { return NA_GAME_BINARY; }
std::string temp(const std::string& name) { return scratch_file("na_rec_", name); }

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string join(const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to && i < lines.size(); ++i) out += lines[i] + "\n";
    return out;
}

std::string step_of(const std::string& dump_line) { return dump_line.substr(8, dump_line.find(',') - 8); }

// The golden run's hash of a dump line, written as a check writes it.
std::string fnv1a_hex(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", (unsigned long long)h);
    return buf;
}

// A short farm game to record: walk right, then stand.
const char* const kWalk = "1 key_down D\n61 key_up D\n200 mouse_move 300 200\n";

TEST(Recordings, HoldTheirHeaderTheStateEveryTenSecondsAndTheirEnd) {
    const std::string script = temp("walk.txt"), rec = temp("walk.rec"), dump = temp("walk.jsonl");
    write_file(script, kWalk);
    Outcome r = run_command(game() + " --headless --seed 7 --room room_farm --frames 1300 --input " + script +
                            " --record " + rec + " --dump " + dump + " --dump-every 600");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto lines = file_lines(rec), dumped = file_lines(dump);
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], std::string("nightacre ") + NA_VERSION + " recording 2");
    EXPECT_EQ(lines[1], "seed 7");
    EXPECT_EQ(lines[2], "room room_farm") << "a recording once lost --room";
    ASSERT_EQ(dumped.size(), 3u);
    std::vector<std::string> checks;
    for (const auto& l : lines)
        if (l.rfind("check ", 0) == 0) checks.push_back(l);
    ASSERT_EQ(checks.size(), 2u);
    // The hash of the very state the golden run hashes.
    EXPECT_EQ(checks[0], "check 600 " + fnv1a_hex(dumped[0]));
    EXPECT_EQ(checks[1], "check 1200 " + fnv1a_hex(dumped[1]));
    EXPECT_EQ(lines.back(), "end 1300");
    for (const auto& f : {script, rec, dump}) fs::remove(f);
}

// However the game ends, the recording says where, and its replay ends there with the same state.
TEST(Recordings, EndWhereverTheGameEndedAndTheirReplaysStopThere) {
    struct Case {
        const char* label;
        std::string script; // the recorded run's input
        std::string args;
        const char* end;
    } cases[] = {
        {"the step count reached", kWalk, "--room room_farm --frames 700", "end 700"},
        {"Escape in the menu", "10 key_down ESCAPE\n11 key_up ESCAPE\n", "", "end 10"},
        {"the bot's whole game", "", "--autoplay --seed 3 --frames 9000", "end 9000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string script = temp("end.txt"), rec = temp("end.rec"), d1 = temp("end1.jsonl"),
                          d2 = temp("end2.jsonl");
        write_file(script, c.script);
        Outcome a =
            run_command(game() + " --headless " + c.args + (c.script.empty() ? "" : " --input " + script) +
                        " --record " + rec + " --dump " + d1 + " --dump-every 250");
        ASSERT_EQ(a.status, 0) << a.out;
        EXPECT_EQ(file_lines(rec).back(), c.end);
        // Neither --room nor a step count: the recording knows both. (A replay that ran past its
        // recording once wrote gigabytes; --frames here only bounds a broken build.)
        Outcome b = run_command(game() + " --headless --frames 20000 --input " + rec + " --dump " + d2 +
                                " --dump-every 250");
        EXPECT_EQ(b.status, 0) << b.out;
        EXPECT_EQ(b.out, "") << "a whole recording replays without a word";
        EXPECT_TRUE(file_lines(d1) == file_lines(d2)) << "the replay's states differ from the recorded run's";
        for (const auto& f : {script, rec, d1, d2}) fs::remove(f);
    }
}

// A replay that no longer matches stops at the first check that differs, naming where it left the
// recording and which version made it; a format it does not play is refused before anything runs.
TEST(Recordings, AReplayThatLeavesItsRecordingOrIsOfAnotherFormatStops) {
    const std::string script = temp("left.txt"), rec = temp("left.rec");
    write_file(script, kWalk);
    Outcome a = run_command(game() + " --headless --seed 7 --room room_farm --frames 1300 --input " + script +
                            " --record " + rec);
    ASSERT_EQ(a.status, 0) << a.out;
    const std::string text = slurp(rec);
    auto edit = [&](const std::string& from, const std::string& to) {
        std::string t = text;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    struct Case {
        const char* label;
        std::string text;
        int status;
        std::vector<std::string> says;
        const char* last_dumped; // the step the dump ends at; "" when nothing ran
    } cases[] = {
        {"another walk",
         edit("1 key_down D", "1 key_down A"),
         3,
         {"between steps 0 and 600", "check at step 600", std::string("nightacre ") + NA_VERSION},
         "600"},
        {"a later format", edit(" recording 2", " recording 3"), 2, {"format 3", "format 2"}, ""},
        {"an earlier format", edit(" recording 2", " recording 1"), 2, {"format 1", "format 2"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string changed = temp("left_changed.rec"), dump = temp("left.jsonl");
        fs::remove(dump);
        write_file(changed, c.text);
        Outcome b = run_command(game() + " --headless --frames 5000 --input " + changed + " --dump " + dump);
        EXPECT_EQ(b.status, c.status) << b.out;
        for (const auto& s : c.says) EXPECT_NE(b.out.find(s), std::string::npos) << s << "\n" << b.out;
        const auto d = file_lines(dump);
        if (*c.last_dumped) {
            ASSERT_FALSE(d.empty()) << b.out;
            EXPECT_EQ(step_of(d.back()), c.last_dumped);
        } else {
            EXPECT_TRUE(d.empty()) << "a refused recording ran";
        }
        fs::remove(changed);
        fs::remove(dump);
    }
    fs::remove(script);
    fs::remove(rec);
}

// A recording the game could not finish (killed, crashed) replays up to its last whole line and
// stops there with a warning. A line cut off inside a number is never read as another event: here
// "mouse_move 480 362" cut to "mouse_move 480 3".
TEST(Recordings, ACutRecordingReplaysToItsLastWholeLine) {
    const std::string script = temp("cut.txt"), rec = temp("cut.rec");
    write_file(script, "1 key_down D\n61 key_up D\n400 mouse_move 100 100\n400 key_down S\n450 key_up S\n");
    Outcome a = run_command(game() + " --headless --seed 7 --room room_farm --frames 700 --input " + script +
                            " --record " + rec);
    ASSERT_EQ(a.status, 0) << a.out;
    const auto lines = file_lines(rec);
    ASSERT_EQ(lines.back(), "end 700");
    std::size_t upto = 0; // the lines up to and with "400 key_down S"
    while (upto < lines.size() && lines[upto] != "400 key_down S") ++upto;
    ASSERT_LT(upto, lines.size());
    const std::string whole = join(lines, 0, upto + 1);
    struct Case {
        const char* label;
        std::string text;
        const char* stop; // the last step the replay runs
    } cases[] = {
        {"no end line", join(lines, 0, lines.size() - 1), "600"},
        {"cut inside a number", whole + "400 mouse_move 480 3", "400"},
        {"cut inside a word", whole + "400 key_do", "400"},
    };
    const std::string reference = temp("cut_ref.rec"), d_ref = temp("cut_ref.jsonl");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string cut = temp("cut_cut.rec"), d = temp("cut.jsonl");
        write_file(cut, c.text);
        Outcome b = run_command(game() + " --headless --frames 5000 --input " + cut + " --dump " + d);
        EXPECT_EQ(b.status, 0) << b.out;
        EXPECT_NE(b.out.find("warning: " + cut + " was cut short"), std::string::npos) << b.out;
        EXPECT_NE(b.out.find("up to step " + std::string(c.stop)), std::string::npos) << b.out;
        const auto got = file_lines(d);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(step_of(got.back()), c.stop);
        // The same game as the whole lines alone give, stopped at the same step.
        write_file(reference,
                   (std::string(c.label) == "no end line" ? c.text : whole) + "end " + c.stop + "\n");
        Outcome ref = run_command(game() + " --headless --input " + reference + " --dump " + d_ref);
        ASSERT_EQ(ref.status, 0) << ref.out;
        EXPECT_TRUE(file_lines(d_ref) == got) << "the broken-off line changed the game";
        for (const auto& f : {cut, d, reference, d_ref}) fs::remove(f);
    }
    fs::remove(script);
    fs::remove(rec);
}

// Scripts written by hand, and recordings made before recordings had a header, play as they always
// have: unchecked, and without a word.
TEST(Recordings, AFileWithoutAHeaderIsAScriptPlayedAsItStands) {
    const std::string script = temp("plain.txt"), dump = temp("plain.jsonl");
    write_file(script, "seed 4\n1 key_down D\n30 key_up D"); // no newline at the end either
    Outcome r = run_command(game() + " --headless --room room_farm --frames 300 --input " + script +
                            " --dump " + dump + " --dump-every 100");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(file_lines(dump).size(), 3u) << "it ran to --frames";
    fs::remove(script);
    fs::remove(dump);
}

// The recording reaches the disk at every pause and once a quarter of a second has passed, so a
// crash never costs more than that.
TEST(Recording, ReachesTheDiskAtEveryPauseAndAfterAQuarterOfASecond) {
    const std::string path = temp("flush.rec");
    rt::Recording rec;
    std::string error;
    ASSERT_TRUE(rec.open(path, error)) << error;
    rec.begin("nightacre", "9.9.9", 5, "room_farm");
    EXPECT_EQ(file_lines(path).size(), 3u) << "the header is on the disk at once";
    auto event = [&](long long step) {
        rt::InputEvent e;
        e.step = step;
        e.kind = rt::InputEvent::KeyDown;
        e.a = 'W';
        rec.event(e);
    };
    event(1);
    rec.stepped(1, true); // the game has just paused
    EXPECT_EQ(file_lines(path).size(), 4u);
    event(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // A fast run looks at the clock every few steps only (at most every 64).
    long long step = 2;
    for (; step < 70 && file_lines(path).size() < 5; ++step) rec.stepped(step, false);
    EXPECT_EQ(file_lines(path).size(), 5u);
    ASSERT_TRUE(rec.finish(step, error)) << error;
    EXPECT_EQ(file_lines(path).back(), "end " + std::to_string(step));
    fs::remove(path);
}

// SIGTERM, SIGINT and SIGHUP end the game as a quit does: exit status 0, and the recording, the
// dump and the WAV file whole and in step with each other (a recording once stopped 1 500 steps
// before the dump, and the status was 143).
TEST(Recordings, ASignalEndsTheGameAsAQuitDoes) {
    for (const char* sig : {"TERM", "INT", "HUP"}) {
        SCOPED_TRACE(sig);
        const std::string rec = temp("sig.rec"), dump = temp("sig.jsonl"), wav = temp("sig.wav");
        fs::remove(rec);
        // The game never ends on its own: the farmer stands in the farm through night after night.
        // The signal comes once the recording has begun (its header is on the disk at once).
        Outcome r = run_command("sh -c '" + game() + " --headless --seed 2 --room room_farm --record " + rec +
                                " --dump " + dump + " --dump-every 1000 --audio-out " + wav +
                                " & pid=$!; i=0; while [ ! -s " + rec +
                                " ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done; sleep 0.1; kill -" +
                                sig + " $pid; wait $pid; echo status=$?'");
        EXPECT_NE(r.out.find("status=0"), std::string::npos) << r.out;
        const auto lines = file_lines(rec), dumped = file_lines(dump);
        ASSERT_FALSE(lines.empty());
        ASSERT_FALSE(dumped.empty());
        ASSERT_EQ(lines.back().rfind("end ", 0), 0u) << lines.back();
        const std::string last = lines.back().substr(4);
        EXPECT_EQ(step_of(dumped.back()), last) << "the dump and the recording end at different steps";
        // The WAV header counts what the file holds, 800 frames of 4 bytes for every step run.
        const std::string w = slurp(wav);
        ASSERT_GE(w.size(), 44u);
        auto u32 = [&](std::size_t at) {
            return std::uint32_t((unsigned char)w[at]) | std::uint32_t((unsigned char)w[at + 1]) << 8 |
                   std::uint32_t((unsigned char)w[at + 2]) << 16 |
                   std::uint32_t((unsigned char)w[at + 3]) << 24;
        };
        EXPECT_EQ(u32(4) + 8, w.size());
        EXPECT_EQ(u32(40), w.size() - 44);
        EXPECT_EQ((w.size() - 44) / 3200, std::stoull(last));
        for (const auto& f : {rec, dump, wav}) fs::remove(f);
    }
}

// In a window too: a signal ends the game with its recording whole, and a game killed outright
// keeps all but its last quarter of a second (a window game killed after half a minute once left
// a recording of no lines at all). The sanitizer build checks these runs' leaks as any other's.
TEST(Recordings, InAWindowASignalEndsTheGameAndAKilledGameKeepsItsRecording) {
    if (!may_start_xserver()) GTEST_SKIP() << "xvfb-run is not installed or not allowed here";
    for (const char* sig : {"TERM", "KILL"}) {
        SCOPED_TRACE(sig);
        const std::string rec = temp("win.rec");
        fs::remove(rec);
        // Two seconds of the bot's play once the recording has begun.
        Outcome r =
            run_command("xvfb-run -a sh -c 'SDL_AUDIODRIVER=dummy " + game() +
                        " --windowed --autoplay --seed 5 --record " + rec + " & pid=$!; i=0; while [ ! -s " +
                        rec + " ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done; sleep 2; kill -" +
                        sig + " $pid; wait $pid; echo status=$?'");
        const std::string text = slurp(rec);
        ASSERT_FALSE(text.empty()) << r.out;
        EXPECT_EQ(text.back(), '\n') << "the file ends inside a line";
        const auto lines = file_lines(rec);
        EXPECT_EQ(lines[0], std::string("nightacre ") + NA_VERSION + " recording 2");
        long long last_step = 0;
        for (const auto& l : lines)
            if (!l.empty() && l[0] >= '1' && l[0] <= '9') last_step = std::stoll(l);
        EXPECT_GE(last_step, 30) << "half a second of two seconds' play is missing\n" << text;
        if (std::string(sig) == "TERM") {
            EXPECT_NE(r.out.find("status=0"), std::string::npos) << r.out;
            EXPECT_EQ(lines.back().rfind("end ", 0), 0u) << lines.back();
        }
        fs::remove(rec);
    }
}

} // namespace
