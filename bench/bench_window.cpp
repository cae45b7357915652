// Showing one frame in a window: the copy of the view-sized frame to the renderer and the one
// scaled copy with its bars, on SDL's software renderer (off-screen video driver, so the time the
// display server takes to put it on screen is not in it). Target: a quarter of a 60 Hz frame.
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
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    SDL_Init(0);
    std::string error;
    if (!rt::window_open(true, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    SDL_SetWindowSize(SDL_RenderGetWindow(rt::window_renderer()), w, h);
    rt::window_set_scale_mode(mode);
    // A busy picture, so nothing is cheaper than in play.
    std::vector<std::uint32_t> pixels(std::size_t(rt::kViewW) * rt::kViewH);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xff000000u | std::uint32_t(i * 2654435761u >> 8);
    const rt::Frame frame{pixels.data(), rt::kViewW * 4};
    double total = 0;
    for (auto _ : state) {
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
    ->ArgNames({"w", "h", "integer"})
    ->Args({1920, 1080, 0})
    ->Args({1366, 768, 0})
    ->Args({1366, 768, 1})
    ->Args({1280, 1024, 0})
    ->Args({2560, 1440, 0})
    ->Args({3440, 1440, 0})
    ->Args({800, 600, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

} // namespace
