// Showing one frame in a window drawn on the CPU: the frame scaled into the window's own pixels
// with its bars (off-screen video driver, so the time the display server takes to put it on screen
// is not in it). Each frame differs from the one before everywhere (`changed:1`, the most there is
// to do) or in a sprite's worth of pixels moving about (`changed:0`, a typical step). Target: a
// quarter of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_game_support.h"
#include "platform/window.h"

namespace {

constexpr double kTargetMs = 1000.0 / 60 / 4;

void BM_WindowShowFrame(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    const rt::ScaleMode mode = state.range(2) ? rt::ScaleMode::Integer : rt::ScaleMode::Sharp;
    const bool everywhere = state.range(3) != 0;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    SDL_Init(0);
    std::string error;
    if (!rt::window_open(true, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    SDL_SetWindowSize(rt::window_sdl(), w, h);
    rt::window_set_scale_mode(mode);
    // A busy picture, so nothing is cheaper than in play.
    std::vector<std::uint32_t> pixels(std::size_t(rt::kViewW) * rt::kViewH);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xff000000u | std::uint32_t(i * 2654435761u >> 8);
    const rt::Frame frame{pixels.data(), rt::kViewW * 4};
    rt::window_present(frame);
    double total = 0;
    int n = 0;
    for (auto _ : state) {
        ++n;
        if (everywhere) {
            for (auto& p : pixels) p ^= 0x00010101u;
        } else {
            // A 48 x 48 sprite a step further on its way across the view.
            const int x0 = (n * 7) % (rt::kViewW - 48), y0 = (n * 3) % (rt::kViewH - 48);
            for (int y = y0; y < y0 + 48; ++y)
                for (int x = x0; x < x0 + 48; ++x)
                    pixels[std::size_t(y) * rt::kViewW + std::size_t(x)] ^= 0x00ff00ffu;
        }
        auto t0 = std::chrono::steady_clock::now();
        rt::window_present(frame);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(ms / 1000);
        total += ms;
    }
    rt::window_close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    const rt::ViewLayout l = rt::view_layout(w, h, mode);
    benchgame::report(state, "ms", total / double(state.iterations()), kTargetMs, true,
                      std::to_string(l.w) + "x" + std::to_string(l.h) +
                          (l.smooth ? " smooth from " + std::to_string(l.whole) + "x" : " whole"));
}
BENCHMARK(BM_WindowShowFrame)
    ->ArgNames({"w", "h", "integer", "changed"})
    ->ArgsProduct({{1920}, {1080}, {0}, {0, 1}})
    ->ArgsProduct({{3840}, {2160}, {0}, {0, 1}})
    ->ArgsProduct({{1366}, {768}, {0, 1}, {0, 1}})
    ->Args({1280, 1024, 0, 1})
    ->Args({2560, 1440, 0, 1})
    ->Args({3440, 1440, 0, 1})
    ->Args({800, 600, 0, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

} // namespace
