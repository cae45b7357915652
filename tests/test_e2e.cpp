// The game binary end to end, headless: start-up, room flow by Escape, screenshots, refusals.
#include <gtest/gtest.h>

#include "run_command.h"
#include "test_files.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the built game as a separate process and judges it from outside, by exit status, printed
// text and the files it leaves. Tests go through run, or through run_env when something must stand
// before the program name on the command line. Input scripts drive the game by step number, and
// the dump, one JSON line per recorded step, shows which room and state it reached.
Outcome run_env(const std::string& env, const std::string& args) {
    return run_command(env + " " + std::string(NA_GAME_BINARY) + " " + args);
}

Outcome run(const std::string& args) { return run_env("", args); }

std::string temp(const std::string& name) { return scratch_file("na_e2e_", name); }

std::string room_of(const std::string& dump_line) {
    auto p = dump_line.find("\"room\":\"");
    // The search text is 8 characters long, so p then points at the first letter of the name, and
    // the copy runs to the closing quote. A line without the field gives an empty string, which
    // matches no room.
    if (p == std::string::npos) return "";
    p += 8;
    return dump_line.substr(p, dump_line.find('"', p) - p);
}

} // namespace

TEST(EndToEnd, StartUpReachesTheMenuAndEscapeThereEndsTheGame) {
    std::string dump = temp("menu.jsonl"), input = temp("esc.txt");
    // Each script line is a step number, an action and its argument.
    write_file(input, "10 key_down ESCAPE\n11 key_up ESCAPE\n");
    Outcome r = run("--headless --seed 1 --input " + input + " --dump " + dump + " --frames 600");
    EXPECT_EQ(r.status, 0) << r.out;
    auto d = file_lines(dump);
    ASSERT_GE(d.size(), 2u) << r.out;
    // The dump must stop at step 10 although 600 frames were allowed. The comma in the compared
    // text keeps step 100 from passing as step 10.
    EXPECT_EQ(room_of(d[0]), "room_menu");
    // Escape pressed before step 10 ends the program at the end of that step.
    EXPECT_EQ(d.back().substr(0, 11), "{\"step\":10,");
}

TEST(EndToEnd, EscapeInTheFarmPausesAndQuitToMenuReturnsToTheMenu) {
    std::string dump = temp("farm.jsonl"), input = temp("farm_esc.txt");
    // "Quit to menu" is the pause screen's fourth button, centred at (480, 362); as designed, it
    // does not ask first.
    write_file(input, "30 key_down ESCAPE\n31 key_up ESCAPE\n40 mouse_move 480 362\n40 mouse_down left\n"
                      "41 mouse_up left\n");
    // Starting straight in the farm means the script need not get through the menu first.
    Outcome r = run("--headless --designed-look --seed 1 --room room_farm --input " + input + " --dump " +
                    dump + " --frames 50");
    EXPECT_EQ(r.status, 0) << r.out;
    auto d = file_lines(dump);
    // There is one line per step, so step N sits at index N - 1. The exact count has to hold
    // before the fixed indices below can be used.
    ASSERT_EQ(d.size(), 50u) << r.out;
    EXPECT_EQ(room_of(d[0]), "room_farm");
    // Each line is written after its step: step 30 (line 29) ran whole and ended in the pause.
    EXPECT_EQ(d[28].find("\"paused\""), std::string::npos);
    EXPECT_NE(d[29].find("\"paused\":1"), std::string::npos);
    // Step 39 is the last before the click, and the pause must still hold there. The click at step
    // 40 shows on that step's own line, d[39], with the menu as the room and the pause gone.
    EXPECT_NE(d[38].find("\"paused\":1"), std::string::npos);
    EXPECT_EQ(room_of(d[38]), "room_farm");
    EXPECT_EQ(room_of(d[39]), "room_menu");
    EXPECT_EQ(d[39].find("\"paused\""), std::string::npos);
}

TEST(EndToEnd, ScreenshotOfTheMenuIsAPng) {
    std::string png = temp("menu.png");
    // A picture left by an earlier run would let the test pass even if this run wrote none.
    std::filesystem::remove(png);
    Outcome r = run("--headless --frames 120 --screenshot " + png + " --screenshot-at 100");
    EXPECT_EQ(r.status, 0) << r.out;
    std::ifstream f(png, std::ios::binary);
    // Zeroed first, so a missing or very short file fails the comparison below instead of leaving
    // unset bytes in it.
    char sig[8] = {};
    f.read(sig, 8);
    // A PNG file starts with a byte outside ASCII followed by these three letters, hence the skip
    // of one.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
}

TEST(EndToEnd, BadCommandLinesAndInputFilesAreRefusedBeforeAnythingRuns) {
    std::string bad = temp("bad.txt"), binary = temp("binary.txt");
    write_file(bad, "1 key_down W\n2 jump high\n");
    // Bytes of a broken file, a terminal escape among them: shown escaped, never raw.
    write_file(binary, std::string("1 key_down \x01\xff\x1b[2J\n", 17));
    // The message is a fragment to be found anywhere in the output. The seed 18446744073709551616
    // is 2^64, one more than 64 bits can hold, so it must be reported as out of range and not wrap
    // to 0.
    struct Case {
        std::string args, message;
    } cases[] = {
        {"--headless --frames x", "--frames: `x` is not a whole number"},
        {"--headless --frames 99999999999999999999", "--frames: `99999999999999999999` is out of range"},
        {"--headless --seed 18446744073709551616", "--seed: `18446744073709551616` is out of range"},
        {"--headless --seed -1", "--seed: `-1` is not a whole number"},
        {"--headless --bogus", "unknown option"},
        {"--headless --input /nonexistent/in.txt", "cannot read the input file /nonexistent/in.txt"},
        {"--headless --input " + testing::TempDir(), "Is a directory"},
        {"--headless --input " + bad, bad + ":2: unknown action"},
        {"--headless --input " + binary, binary + ":1: unknown key `\\x01\\xff\\x1b[2J`"},
        {"--headless --room room_nowhere", "unknown room"},
        {"--headless --frames 10 --screenshot s.png --screenshot-at 11", "after the last step (--frames 10)"},
    };
    for (const auto& c : cases) {
        Outcome r = run(c.args);
        // Refusals exit with 2, apart from the 1 that a failed write gives in the help and version
        // test.
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        // The cast in the check matters where char is signed: byte 0xff would become -1 and count
        // as a control byte. With it, just the bytes below 0x20 other than newline fail.
        for (char ch : r.out)
            EXPECT_TRUE(ch == '\n' || (unsigned char)(ch) >= 0x20) << c.args << ": a raw control byte\n"
                                                                   << r.out;
    }
    std::filesystem::remove(bad);
    std::filesystem::remove(binary);
}

// A run without --seed draws any 64-bit seed and records it; every such recording must replay to the
// same game (seeds of 2^63 and more were once refused on replay).
TEST(EndToEnd, UnseededRecordingsReplayToTheSameGame) {
    const std::string frames = "3000";
    // Keeps the seed lines of all runs, with repeats merged, for the two checks after the loop.
    std::set<std::string> seeds;
    for (int i = 0; i < 7; ++i) {
        const std::string rec = temp("seed_rec.txt"), d1 = temp("seed_d1.jsonl"), d2 = temp("seed_d2.jsonl");
        // The last run pins the largest seed there is, so the top of the range is always covered.
        const std::string seed = i == 6 ? " --seed 18446744073709551615" : "";
        Outcome a = run("--headless --autoplay --frames " + frames + seed + " --record " + rec + " --dump " +
                        d1 + " --dump-every 500");
        ASSERT_EQ(a.status, 0) << a.out;
        auto recorded = file_lines(rec);
        ASSERT_GE(recorded.size(), 2u);
        // A search from the end that may start no later than position 0 is a prefix test, so this
        // is the "seed " line itself.
        ASSERT_EQ(recorded[1].rfind("seed ", 0), 0u) << recorded[1] << " (the line after the header)";
        const std::string& seed_line = recorded[1];
        seeds.insert(seed_line);
        // No --seed is given here, so the replay can take the seed only from the recording.
        Outcome b =
            run("--headless --input " + rec + " --frames " + frames + " --dump " + d2 + " --dump-every 500");
        ASSERT_EQ(b.status, 0) << seed_line << "\n" << b.out;
        auto one = file_lines(d1), two = file_lines(d2);
        // 3000 frames dumped every 500 give 6 lines. Without this check two empty dumps would
        // compare equal.
        ASSERT_EQ(one.size(), 6u);
        EXPECT_TRUE(one == two) << "the replay of " << seed_line << " differs";
        // The next pass uses the same names, so leftovers could be mistaken for its results.
        for (const auto& f : {rec, d1, d2}) std::filesystem::remove(f);
    }
    // The pinned seed accounts for one entry, so at least two of the six unseeded runs must have
    // drawn different values.
    EXPECT_GT(seeds.size(), 2u) << "runs without --seed should draw different seeds";
    EXPECT_EQ(seeds.count("seed 18446744073709551615"), 1u);
}

TEST(EndToEnd, HelpAndVersionFollowTheConventions) {
    Outcome h = run("--help");
    EXPECT_EQ(h.status, 0);
    EXPECT_NE(h.out.find("Usage:"), std::string::npos);
    for (const char* says : {"the arrows walk", "Controller:", "start pauses", "settings.ini"})
        EXPECT_NE(h.out.find(says), std::string::npos) << says;
    // The version, then the copyright (as the licence file has it), the licence and the warranty.
    Outcome v = run("--version");
    EXPECT_EQ(v.status, 0);
    // getline drops the newline and adds no empty entry after a final one, so the count below is
    // the number of lines printed.
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    };
    const std::vector<std::string> said = lines(v.out);
    ASSERT_EQ(said.size(), 5u) << v.out;
    EXPECT_EQ(said[0], std::string("nightacre ") + NA_VERSION);
    std::ifstream licence_file(std::string(NA_SOURCE_DIR) + "/LICENSE");
    std::stringstream licence;
    licence << licence_file.rdbuf();
    const std::string copyright = "Copyright (c) ";
    const std::size_t at = licence.str().find(copyright);
    ASSERT_NE(at, std::string::npos);
    // Takes the rest of the line after the 14-character phrase. With the phrase at 13 and the
    // newline at 40, the copy starts at 27 and is 40 - 13 - 14 = 13 long. Only this part is
    // compared, because the two texts differ in the case of the (c).
    const std::string holder =
        licence.str().substr(at + copyright.size(), licence.str().find('\n', at) - at - copyright.size());
    EXPECT_EQ(said[1], "Copyright (C) " + holder);
    EXPECT_EQ(said[2].rfind("License MIT", 0), 0u) << said[2];
    EXPECT_NE(said[4].find("NO WARRANTY"), std::string::npos) << said[4];
    // Output that cannot be written is a failure, said on the error stream.
    for (const char* which : {"--help", "--version"}) {
        // Writes to /dev/full fail as if the disk were full. Standard output goes there, so the
        // "write error" text can be seen only if it came by the error stream.
        Outcome full = run_command("{ " + std::string(NA_GAME_BINARY) + " " + which + " >/dev/full; }");
        EXPECT_EQ(full.status, 1) << which << "\n" << full.out;
        EXPECT_NE(full.out.find("write error"), std::string::npos) << which << "\n" << full.out;
    }
}

TEST(EndToEnd, WithoutADisplayTheWindowedGameSaysSoAndFails) {
    // Both variables are removed, so neither an X11 nor a Wayland display is named, and --headless
    // is left out so that a window is really wanted.
    Outcome r = run_env("env -u DISPLAY -u WAYLAND_DISPLAY", "--frames 1");
    EXPECT_NE(r.status, 0);
    // An exit code is never negative, so -1 could not be one the game returned itself.
    EXPECT_NE(r.status, -1);
    EXPECT_NE(r.out.find("cannot open a window"), std::string::npos) << r.out;
}

TEST(EndToEnd, TheDumpAlwaysHoldsTheLastStep) {
    std::string dump = temp("every.jsonl");
    Outcome r = run("--headless --room room_farm --frames 250 --dump " + dump + " --dump-every 100");
    EXPECT_EQ(r.status, 0) << r.out;
    auto d = file_lines(dump);
    // 250 is not a multiple of 100, so the lines are for steps 100 and 200 plus the closing one
    // for step 250.
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].substr(0, 12), "{\"step\":100,");
    EXPECT_EQ(d[2].substr(0, 12), "{\"step\":250,");
}
