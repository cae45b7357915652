// The compositor's row kernels built for wider vectors (AVX2 on x86-64) and for the base instruction
// set draw the very same pixels: a whole bot game, drawn now and then, with each build in turn.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "audio/mixer.h"
#include "base/ds.h"
#include "base/maths.h"
#include "draw/compositor_kernels.h"
#include "draw/draw.h"
#include "draw/frame.h"
#include "game/bot/autoplay.h"
#include "game/flow/globals.h"
#include "game/game.h"
#include "whole_game.h"
#include "world/particles.h"

namespace {

constexpr long long kDrawEvery = 401; // steps between drawn frames, odd so no timer of the game lines up

struct DrawnFrame {
    long long step;
    std::uint64_t hash;
};

std::uint64_t fnv1a(const SDL_Surface* s) {
    std::uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const unsigned char*>(s->pixels) + std::ptrdiff_t(y) * s->pitch;
        for (int i = 0; i < s->w * 4; ++i) h = (h ^ row[i]) * 1099511628211ull;
    }
    return h;
}

class RowBuilds : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        load_whole_game();
        std::string err;
        ASSERT_TRUE(rt::draw_open_frame(err)) << err;
    }
    static void TearDownTestSuite() {
        rt::kernel::use_wide_rows(true);
        rt::draw_close();
    }

    // The bot's whole game of `seed` from a fresh start, every kDrawEvery-th frame drawn and hashed.
    static std::vector<DrawnFrame> bot_game(std::uint64_t seed) {
        global = Globals{};
        rt::ds_reset_all();
        rt::particles_reset_all();
        rt::force_seed(true, seed);
        rt::engine_begin();
        Autoplay bot;
        std::vector<DrawnFrame> frames;
        for (long long step = 1; !bot.game_over() && step < 200000; ++step) {
            bot.before_step(step);
            const bool drawn = step % kDrawEvery == 0;
            rt::draw_set_output(drawn);
            if (!rt::engine_step()) break;
            rt::audio_step();
            if (drawn) frames.push_back({step, fnv1a(rt::draw_frame())});
        }
        rt::engine_end();
        return frames;
    }
};

} // namespace

TEST_F(RowBuilds, WideAndPortableRowsDrawAWholeBotGameAlike) {
    if (!rt::kernel::wide_rows_available()) GTEST_SKIP() << "only the portable rows run on this machine";
    rt::kernel::use_wide_rows(true);
    const auto wide = bot_game(3);
    rt::kernel::use_wide_rows(false);
    const auto portable = bot_game(3);
    rt::kernel::use_wide_rows(true);

    // A whole game of menus, days and nights, whose frames are not all alike.
    ASSERT_GT(wide.size(), 200u);
    int changes = 0;
    for (std::size_t i = 1; i < wide.size(); ++i) changes += wide[i].hash != wide[i - 1].hash;
    EXPECT_GT(changes, int(wide.size()) * 9 / 10);

    ASSERT_EQ(wide.size(), portable.size()) << "the two games took different courses";
    for (std::size_t i = 0; i < wide.size(); ++i) {
        ASSERT_EQ(wide[i].step, portable[i].step);
        EXPECT_EQ(wide[i].hash, portable[i].hash) << "the frame of step " << wide[i].step << " differs";
    }
}
