// The readable HUD (an assist): the money and day texts must stand out at 4.5:1 or better on the
// sand of the yard by day, in the night's tint and on grass. Measured as the crosshair's edge is: in
// real frames, every pixel of the texts' green against each pixel beside it that is not.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "contrast.h"
#include "draw/draw.h"
#include "game/flow/hud.h"
#include "png_rgba.h"
#include "run_command.h"
#include "test_flow_fixture.h"

namespace {

using Pixel = std::function<const std::uint8_t*(int x, int y)>;

struct Measure {
    int text = 0;    // pixels of the texts' green
    double low = 21; // the lowest contrast of one of them with a pixel beside it
};

bool is_text(const std::uint8_t* p) { return p[0] == 0 && p[1] == 128 && p[2] == 0; }

Measure measure(const Pixel& at, int l, int t, int r, int b) {
    Measure m;
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x) {
            if (!is_text(at(x, y))) continue;
            ++m.text;
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                if (!is_text(at(x + dx, y + dy)))
                    m.low = std::min(m.low, contrast(at(x, y), at(x + dx, y + dy)));
        }
    return m;
}

std::string temp(const std::string& name) {
    return (std::filesystem::path(testing::TempDir()) /
            ("na_hud_contrast_" + std::to_string(getpid()) + "_" + name))
        .string();
}

} // namespace

TEST(HudContrast, TheTextsReadOnTheSandByDayAndInTheNightsTint) {
    struct Case {
        const char* when;
        int frames;
        bool designed;
        bool readable; // at 4.5:1 or better
    } cases[] = {
        {"day", 400, false, true},
        {"night", 11950, false, true},
        {"designed", 400, true, false}, // the measure tells: the designed green is darker than that
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        const std::string shot = temp(std::string(c.when) + ".png");
        std::filesystem::remove(shot);
        Outcome r = run_command(
            std::string(NA_GAME_BINARY) + " --headless --seed 11 --room room_farm --frames " +
            std::to_string(c.frames) + (c.designed ? " --designed-look" : "") + " --screenshot " + shot);
        ASSERT_EQ(r.status, 0) << r.out;
        const RgbaPicture s = read_rgba_png(shot);
        ASSERT_TRUE(s) << s.error;
        const Pixel at = [&](int x, int y) { return s.at(x, y); };
        // "Day 1" ends at x 220, the money starts at x 750; both lie in the yard's top 45 rows.
        for (const Measure m : {measure(at, 130, 1, 225, 44), measure(at, 745, 1, 900, 44)}) {
            EXPECT_GT(m.text, 200) << "the text is there " << shot;
            if (c.readable)
                EXPECT_GE(m.low, 4.5);
            else
                EXPECT_LT(m.low, 4.5);
        }
    }
}

class HudOnGrass : public flowtest::GameTest {};

TEST_F(HudOnGrass, TheReadableTextReadsOnTheGrassVergeToo) {
    // The HUD never lies over grass in the farm, so its look is drawn there by hand: over the
    // verge between the yard and the beds (rows 96 to 127), on the farm's own frame.
    start(room_farm);
    canvas_open();
    step();
    rt::draw_set_font(fnt_money);
    rt::draw_set_halign(rt::fa_left);
    rt::draw_set_valign(rt::fa_top);
    draw_passes_readable(300, 83, "Day 1 $ 0.00");
    const auto px = pixels();
    const Pixel at = [&](int x, int y) {
        return reinterpret_cast<const std::uint8_t*>(&px[std::size_t(y) * 960 + x]);
    };
    const Measure m = measure(at, 296, 96, 520, 127);
    EXPECT_GT(m.text, 200);
    EXPECT_GE(m.low, 4.5);
}
