// Start-up to the first menu frame (target under 300 ms): in-process (every loader, the sprite
// pages loaded into the frame's images, steps until the menu is drawn) and as a whole process.
#include "bench/bench_game_support.h"

#include "draw/draw.h"
#include "draw/frame.h"
#include "game/assets.h"

namespace {

constexpr double kTargetMs = 300;

void BM_StartupToFirstMenuFrame_InProcess(benchmark::State& state) {
    std::string error;
    double total = 0;
    long long steps = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (!benchgame::load_game(error) || !rt::draw_open_frame(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        rt::draw_set_output(true);
        rt::engine_begin();
        // The menu's first frame is the first step that ends in it having drawn it.
        bool in_menu = false;
        for (int i = 0; i < 600 && !in_menu; ++i) {
            in_menu = rt::room() == room_menu;
            rt::engine_step();
            ++steps;
        }
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(ms / 1000);
        total += ms;
        rt::engine_end();
        if (!in_menu) {
            state.SkipWithError("the menu never came");
            break;
        }
    }
    rt::draw_close();
    if (state.iterations() > 0) {
        benchgame::report(state, "ms", total / double(state.iterations()), kTargetMs, true);
        state.counters["steps"] = double(steps) / double(state.iterations());
    }
}
BENCHMARK(BM_StartupToFirstMenuFrame_InProcess)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The whole program: exec, SDL, every asset, one step. With a screenshot of step 2 the sprite pages
// are decoded and the menu's first frame is drawn and written.
void BM_StartupWholeProcess(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    std::string shot = benchgame::data_dir() + "/first.png";
    std::vector<std::string> args = {"--headless", "--frames", draw ? "2" : "1", "--data-dir",
                                     benchgame::data_dir()};
    if (draw) args.insert(args.end(), {"--screenshot", shot, "--screenshot-at", "2"});
    double total = 0;
    for (auto _ : state) {
        benchgame::Child c = benchgame::run_game(args);
        if (!c.ok) {
            state.SkipWithError("the game did not start");
            break;
        }
        state.SetIterationTime(c.seconds);
        total += c.seconds * 1000;
    }
    if (state.iterations() > 0) {
        benchgame::report(state, "ms", total / double(state.iterations()), kTargetMs, true);
    }
}
BENCHMARK(BM_StartupWholeProcess)
    ->ArgName("drawn")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace
