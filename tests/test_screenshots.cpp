// Rendered frames of every room, and of the farm by day, at dusk and at night, compared with the
// reference pictures kept in tests/reference, in the designed look (every assist off). Set
// NA_UPDATE_REFERENCES=1 to write new references; a mismatch writes the frame and a difference picture next
// to the test's temporary files.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "png_rgba.h"

namespace fs = std::filesystem;

namespace {

struct Shot {
    const char* name;
    const char* args;       // the run that produces the frame
    const char* input = ""; // scripted input for it, if any
    bool designed = true;   // every assist off (--designed-look); false: the assists as they start
};

// Escape leaves the menu for nowhere, so rooms are reached with --room.
const Shot kShots[] = {
    {"menu", "--frames 100"},
    {"credits", "--room room_credits --frames 60"},
    {"intro", "--room room_intro --frames 240"},
    {"intro1", "--room room_intro1 --frames 60"},
    {"gameover", "--room room_gameover --frames 60"},
    {"youwin", "--room room_youwin --frames 60"},
    {"farm_day", "--room room_farm --frames 400"},
    {"farm_dusk", "--room room_farm --frames 11400"},
    {"farm_night", "--room room_farm --frames 11950"},
    // The assists, on as a new player finds them: the Options screen's assists, and its controls
    // with the controller's glyphs.
    {"assist_options", "--frames 40",
     "5 mouse_move 480 470\n10 mouse_down left\n11 mouse_up left\n15 mouse_move 705 86\n16 mouse_down left\n"
     "17 mouse_up left\n20 mouse_move 300 130\n",
     false},
    // A sale's cash rising from the sell box, with the hearts in the corner and the prices greyed
    // (the built-in player's first sale).
    {"assist_sale", "--autoplay --frames 8030", "", false},
    // The readable HUD and the hearts in the corner at night, two hearts left (the red edge pulses).
    {"assist_hud", "--room room_farm --frames 11950", "", false},
    // The first day's prompt by the seed bin, with the mouse and then with the controller (its
    // trigger's glyph); the dusk's banner.
    {"assist_prompt", "--room room_farm --frames 60", "", false},
    {"assist_prompt_pad", "--room room_farm --frames 60", "5 pad_down b\n6 pad_up b\n", false},
    {"assist_dusk", "--room room_farm --frames 10900", "", false},
    {"assist_controls", "--frames 40",
     "5 mouse_move 480 470\n10 mouse_down left\n11 mouse_up left\n15 mouse_move 555 86\n16 mouse_down left\n"
     "17 mouse_up left\n20 mouse_move 700 265\n",
     false},
};

// Fraction of pixels whose largest channel difference exceeds `tolerance`; writes a picture of them.
double differing(const RgbaPicture& a, const RgbaPicture& b, int tolerance, const fs::path& diff_out) {
    if (a.w != b.w || a.h != b.h) return 1;
    RgbaPicture d = a;
    long bad = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            const std::uint8_t *pa = a.at(x, y), *pb = b.at(x, y);
            std::uint8_t* pd = d.at(x, y);
            int m = 0;
            for (int c = 0; c < 3; ++c) m = std::max(m, std::abs(pa[c] - pb[c]));
            bool off = m > tolerance;
            bad += off;
            pd[0] = off ? 255 : pa[0] / 4, pd[1] = off ? 0 : pa[1] / 4, pd[2] = off ? 255 : pa[2] / 4,
            pd[3] = 255;
        }
    if (std::string error; bad && !write_rgba_png(d, diff_out, error)) ADD_FAILURE() << error;
    return double(bad) / (double(a.w) * a.h);
}

class Screenshots : public ::testing::TestWithParam<Shot> {};

} // namespace

TEST_P(Screenshots, MatchTheReference) {
    const Shot& s = GetParam();
    fs::path out =
        fs::path(testing::TempDir()) / ("na_shot_" + std::to_string(getpid()) + "_" + s.name + ".png");
    fs::path ref = fs::path(NA_SOURCE_DIR) / "tests" / "reference" / (std::string(s.name) + ".png");
    fs::remove(out);
    std::string cmd = std::string(NA_GAME_BINARY) + " --headless --seed 11 " + s.args;
    if (s.designed) cmd += " --designed-look";
    if (*s.input) {
        const fs::path in = fs::path(testing::TempDir()) / (std::string("na_shot_") + s.name + ".txt");
        std::ofstream(in) << s.input;
        cmd += " --input " + in.string();
    }
    cmd += " --screenshot " + out.string() + " >/dev/null 2>&1";
    int st = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << cmd;
    ASSERT_TRUE(fs::exists(out));
    const char* update = std::getenv("NA_UPDATE_REFERENCES");
    if (update && *update == '1') {
        fs::create_directories(ref.parent_path());
        fs::copy_file(out, ref, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "reference written: " << ref;
    }
    ASSERT_TRUE(fs::exists(ref)) << "no reference " << ref << " (run with NA_UPDATE_REFERENCES=1)";
    RgbaPicture a = read_rgba_png(out), b = read_rgba_png(ref);
    ASSERT_TRUE(a && b) << a.error << b.error;
    fs::path diff =
        fs::path(testing::TempDir()) / ("na_shot_" + std::to_string(getpid()) + "_" + s.name + "_diff.png");
    double frac = differing(a, b, 8, diff);
    EXPECT_LT(frac, 0.002) << s.name << ": " << frac * 100 << "% of pixels differ; frame " << out
                           << ", difference " << diff;
}

INSTANTIATE_TEST_SUITE_P(Rooms, Screenshots, ::testing::ValuesIn(kShots),
                         [](const testing::TestParamInfo<Shot>& i) { return std::string(i.param.name); });
