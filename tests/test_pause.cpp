// The pause screen, through the game binary as a player drives it: the farm stands still while
// paused and goes on from the same step, the frozen frame is the last one dimmed, and the
// controller's start, d-pad, a and b and a lost window focus reach it as keys and clicks do.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "png_rgba.h"
#include "run_command.h"
#include "test_files.h"

namespace {

std::string temp(const std::string& name) { return scratch_file("na_pause_", name); }

// A dump line without its step and instance ids (the pause screen's own instances take ids, so
// later instances are numbered differently; nothing of the rules reads the numbers).
std::string state_of(const std::string& line) {
    static const std::regex id("\"id\":[0-9]+,"), step("^\\{\"step\":[0-9]+,");
    return std::regex_replace(std::regex_replace(line, id, ""), step, "{");
}

std::string room_of(const std::string& line) {
    auto p = line.find("\"room\":\"");
    if (p == std::string::npos) return "";
    p += 8;
    return line.substr(p, line.find('"', p) - p);
}

bool paused(const std::string& line) { return line.find("\"paused\":1") != std::string::npos; }

Outcome game(const std::string& args) {
    return run_command(std::string(NA_GAME_BINARY) + " --headless --seed 4 --room room_farm " + args);
}

} // namespace

TEST(Pause, TheNightStandsStillWhilePausedAndGoesOnFromTheSameStep) {
    // Into the first night, firing all along, with aliens and their bolts about: paused for 300
    // steps, it must end where the same game without the pause ends 300 steps earlier.
    const std::string a = temp("a.txt"), b = temp("b.txt"), da = temp("a.jsonl"), db = temp("b.jsonl");
    write_file(a,
               "11000 mouse_move 700 300\n11000 mouse_down left\n11600 key_down ESCAPE\n11601 key_up ESCAPE\n"
               "11900 key_down ESCAPE\n11901 key_up ESCAPE\n11950 mouse_up left\n");
    write_file(b, "11000 mouse_move 700 300\n11000 mouse_down left\n11650 mouse_up left\n");
    Outcome ra = game("--input " + a + " --frames 12100 --dump " + da + " --dump-every 100");
    Outcome rb = game("--input " + b + " --frames 11800 --dump " + db + " --dump-every 100");
    ASSERT_EQ(ra.status, 0) << ra.out;
    ASSERT_EQ(rb.status, 0) << rb.out;
    auto la = file_lines(da), lb = file_lines(db);
    ASSERT_EQ(la.size(), 121u);
    ASSERT_EQ(lb.size(), 118u);
    EXPECT_NE(la[116].find("obj_enemy"), std::string::npos) << "the test wants aliens about";
    EXPECT_EQ(state_of(la[114]), state_of(lb[114])) << "step 11500, before the pause";
    // Each line is written after its step: the pause takes effect at the end of step 11600 and ends
    // at the end of 11900. Nothing moved between 11700 and 11800.
    EXPECT_TRUE(paused(la[115]) && paused(la[116]) && paused(la[117]));
    EXPECT_FALSE(paused(la[114]) || paused(la[118]));
    EXPECT_EQ(state_of(la[116]), state_of(la[117]));
    EXPECT_EQ(state_of(la.back()), state_of(lb.back())) << "the paused game does not end where it should";
}

TEST(Pause, TheScreenShowsTheLastFrameDimmedAndNoCrosshair) {
    const std::string in = temp("shot.txt"), before = temp("before.png"), during = temp("during.png");
    write_file(in, "300 mouse_move 200 420\n400 key_down ESCAPE\n401 key_up ESCAPE\n");
    std::filesystem::remove(before);
    std::filesystem::remove(during);
    // As designed: no list of the controls beside the buttons.
    Outcome r = game("--designed-look --input " + in + " --frames 500 --screenshot " + before +
                     " --screenshot-at 399 --screenshot " + during + " --screenshot-at 500");
    ASSERT_EQ(r.status, 0) << r.out;
    const RgbaPicture a = read_rgba_png(before), b = read_rgba_png(during);
    ASSERT_TRUE(a && b) << a.error << b.error;
    auto px = [](const RgbaPicture& s, int x, int y, int c) { return int(s.at(x, y)[c]); };
    // Away from the panel and the crosshair the farm is there, darker by the same factor everywhere.
    double sum0 = 0, sum1 = 0;
    int off = 0;
    for (int y = 130; y < 380; ++y)
        for (int x = 620; x < 900; ++x)
            for (int c = 0; c < 3; ++c) {
                sum0 += px(a, x, y, c), sum1 += px(b, x, y, c);
                double want = px(a, x, y, c) * 0.45;
                off += std::abs(px(b, x, y, c) - want) > 3;
            }
    EXPECT_NEAR(sum1 / sum0, 0.45, 0.02);
    EXPECT_EQ(off, 0);
    // Where the crosshair was the frozen frame is plain ground: the pause shows the arrow instead.
    int crosshair_red = 0;
    for (int y = 412; y < 428; ++y)
        for (int x = 190; x < 210; ++x) crosshair_red += px(b, x, y, 0) > 120 && px(b, x, y, 1) < 80;
    EXPECT_EQ(crosshair_red, 0);
}

TEST(Pause, TheControllerPausesWalksThePauseScreenAndLeavesOrGoesOn) {
    struct Case {
        const char* name;
        const char* script;
        const char* room_at_end;
        bool paused_at_end;
    } cases[] = {
        // start pauses; the d-pad goes down from Resume to "Quit to menu"; a presses it.
        {"quit",
         "100 pad_down start\n101 pad_up start\n110 pad_down dpdown\n111 pad_up dpdown\n"
         "115 pad_down dpdown\n116 pad_up dpdown\n120 pad_down dpdown\n121 pad_up dpdown\n"
         "130 pad_down a\n131 pad_up a\n",
         "room_menu", false},
        // b is Escape on the pause screen: the game goes on.
        {"b", "100 pad_down start\n101 pad_up start\n130 pad_down b\n131 pad_up b\n", "room_farm", false},
        // start again goes on too; a on Resume as well.
        {"start", "100 pad_down start\n101 pad_up start\n130 pad_down start\n131 pad_up start\n", "room_farm",
         false},
        {"resume", "100 pad_down start\n101 pad_up start\n130 pad_down a\n131 pad_up a\n", "room_farm",
         false},
        // A button held into the pause does nothing there until let go.
        {"held", "90 pad_down a\n100 pad_down start\n101 pad_up start\n130 pad_up a\n", "room_farm", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = temp(std::string(c.name) + ".txt"),
                          dump = temp(std::string(c.name) + ".jsonl");
        write_file(in, c.script);
        // As designed, "Quit to menu" does not ask first.
        Outcome r = game("--designed-look --input " + in + " --frames 140 --dump " + dump);
        ASSERT_EQ(r.status, 0) << r.out;
        auto d = file_lines(dump);
        ASSERT_EQ(d.size(), 140u);
        EXPECT_FALSE(paused(d[98]));
        EXPECT_TRUE(paused(d[100])) << "start pauses";
        EXPECT_EQ(room_of(d.back()), c.room_at_end);
        EXPECT_EQ(paused(d.back()), c.paused_at_end);
    }
}

TEST(Pause, ALostFocusPausesAndARecordingReplaysIt) {
    const std::string in = temp("focus.txt"), rec = temp("focus_rec.txt"), dump = temp("focus.jsonl");
    write_file(in, "100 focus_lost\n150 focus_gained\n");
    Outcome r = game("--input " + in + " --frames 200 --record " + rec + " --dump " + dump);
    ASSERT_EQ(r.status, 0) << r.out;
    auto d = file_lines(dump);
    ASSERT_EQ(d.size(), 200u);
    EXPECT_FALSE(paused(d[98]));
    EXPECT_TRUE(paused(d[99])) << "the step the focus went ends in the pause";
    EXPECT_TRUE(paused(d[199])) << "coming back waits for the player to resume";
    auto recorded = file_lines(rec);
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), "100 focus_lost"), recorded.end());
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), "150 focus_gained"), recorded.end());
}
