// The crosshair must read at 1x wherever the farmer aims: on the brown beds by day and in the
// night's tint. Its outer edge is measured against the ground just beside it in real frames.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "contrast.h"
#include "png_rgba.h"
#include "run_command.h"

namespace {

std::string temp(const std::string& name) {
    return (std::filesystem::path(testing::TempDir()) /
            ("na_crosshair_" + std::to_string(getpid()) + "_" + name))
        .string();
}

} // namespace

TEST(Crosshair, ItsEdgeStandsOutOfTheBedsByDayAndAtNight) {
    struct Case {
        const char* when;
        int frames;
    } cases[] = {{"day", 400}, {"night", 11950}};
    // The pointer in the middle of a bed, away from the farmer. The ring is 19 x 13 around its centre: its
    // outer edge on the left at x - 9, on top at y - 6; the ground is two pixels further out.
    const int x = 300, y = 303;
    const struct {
        int ex, ey, gx, gy;
    } edges[] = {{x - 9, y, x - 11, y}, {x + 9, y, x + 11, y}, {x, y - 6, x, y - 8}, {x, y + 6, x, y + 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        const std::string in = temp(std::string(c.when) + ".txt"), shot = temp(std::string(c.when) + ".png");
        std::ofstream(in) << "5 mouse_move " << x << " " << y << "\n";
        std::filesystem::remove(shot);
        Outcome r =
            run_command(std::string(NA_GAME_BINARY) + " --headless --seed 11 --room room_farm --frames " +
                        std::to_string(c.frames) + " --input " + in + " --screenshot " + shot);
        ASSERT_EQ(r.status, 0) << r.out;
        const RgbaPicture s = read_rgba_png(shot);
        ASSERT_TRUE(s) << s.error;
        for (const auto& e : edges)
            EXPECT_GE(contrast(s.at(e.ex, e.ey), s.at(e.gx, e.gy)), 3.0) << "edge at " << e.ex << "," << e.ey;
    }
}
