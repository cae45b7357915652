// The whole game by numbers: resident memory in the farm (target under 150 MB) and a whole game
// played by the bot, without drawing (target 3000 times real time) and drawing every frame in
// software (target 10 times real time).
#include "bench/bench_game_support.h"

#include <memory>

#include "base/ds.h"
#include "base/maths.h"
#include "draw/draw.h"
#include "draw/frame.h"
#include "game/assets.h"
#include "game/bot/autoplay.h"
#include "game/flow/globals.h"
#include "world/particles.h"

namespace {

constexpr double kTargetFarmMb = 150;
constexpr double kTargetRealTimeNoDraw = 3000, kTargetRealTimeDrawn = 10;
constexpr long long kStepCap = 600000; // under three hours of game time: a game that never ends is cut here

// The draw layer's frame, open for the benchmark's length.
struct Frame {
    bool open(std::string& error) { return rt::draw_open_frame(error); }
    ~Frame() { rt::draw_close(); }
};

void fresh_start(std::uint64_t seed, int redirect) {
    global = Globals{};
    rt::ds_reset_all();
    rt::particles_reset_all();
    rt::force_seed(true, seed);
    rt::engine_begin(redirect);
}

// In-process, with the sprite pages loaded into images and a frame to draw on, as a window has.
void BM_FarmResidentMemory_InProcess(benchmark::State& state) {
    std::string error;
    Frame frame;
    if (!benchgame::load_game(error) || !frame.open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    rt::audio_open(false, "");
    double mb = 0;
    for (auto _ : state) {
        fresh_start(1, room_farm);
        rt::draw_set_output(true);
        for (int i = 0; i < 600; ++i) rt::engine_step(), rt::audio_step();
        mb = benchgame::rss_mb();
        rt::engine_end();
    }
    rt::audio_close();
    benchgame::report(state, "MB", mb, kTargetFarmMb, true);
}
BENCHMARK(BM_FarmResidentMemory_InProcess)->Unit(benchmark::kMillisecond)->Iterations(1);

// The game process's own peak, drawing its last frame of ten seconds in the farm.
void BM_FarmResidentMemory_WholeProcess(benchmark::State& state) {
    std::string shot = benchgame::data_dir() + "/farm.png";
    double mb = 0;
    for (auto _ : state) {
        benchgame::Child c =
            benchgame::run_game({"--headless", "--seed", "1", "--room", "room_farm", "--frames", "600",
                                 "--screenshot", shot, "--data-dir", benchgame::data_dir()},
                                true);
        if (!c.ok) {
            state.SkipWithError("the game failed");
            return;
        }
        mb = double(c.max_rss_kb) / 1024;
    }
    benchgame::report(state, "MB", mb, kTargetFarmMb, true);
}
BENCHMARK(BM_FarmResidentMemory_WholeProcess)->Unit(benchmark::kMillisecond)->Iterations(1);

// One whole game by the bot from the menu to the end, in-process, as the headless loop runs it.
void BM_WholeGameByBot(benchmark::State& state) {
    const bool drawn = state.range(0) != 0;
    const auto seed = std::uint64_t(state.range(1));
    std::string error;
    Frame frame;
    if (!benchgame::load_game(error) || !frame.open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    rt::audio_open(false, "");
    long long steps = 0;
    double seconds = 0;
    std::string summary;
    for (auto _ : state) {
        auto bot = std::make_unique<Autoplay>();
        auto t0 = std::chrono::steady_clock::now();
        fresh_start(seed, -1);
        rt::draw_set_output(drawn);
        long long n = 0;
        bool running = true;
        benchgame::Steps game;
        while (running && n < kStepCap) {
            bot->before_step(++n);
            running = game.step(drawn);
            rt::audio_step();
        }
        game.finish();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        steps += n, seconds += s;
        summary = bot->summary();
        rt::engine_end();
    }
    rt::audio_close();
    const double game_seconds = double(steps) / 60.0;
    benchgame::report(state, "x_realtime", game_seconds / seconds,
                      drawn ? kTargetRealTimeDrawn : kTargetRealTimeNoDraw, false, summary);
    state.counters["game_min"] = game_seconds / 60 / double(state.iterations());
    state.counters["us_per_step"] = seconds * 1e6 / double(steps);
    std::printf("bot %s seed %llu: %s; %.0fx real time (target %gx)\n", drawn ? "drawn" : "undrawn",
                (unsigned long long)seed, summary.c_str(), game_seconds / seconds,
                drawn ? kTargetRealTimeDrawn : kTargetRealTimeNoDraw);
}
BENCHMARK(BM_WholeGameByBot)
    ->ArgNames({"drawn", "seed"})
    ->Args({0, 1})
    ->Args({0, 3})
    ->Args({0, 5})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The same game through the binary (start-up included): `--headless --autoplay --seed N`.
void BM_WholeGameByBot_WholeProcess(benchmark::State& state) {
    const std::string seed = std::to_string(state.range(0));
    benchgame::Child c;
    for (auto _ : state) {
        c = benchgame::run_game({"--headless", "--autoplay", "--seed", seed, "--frames",
                                 std::to_string(kStepCap), "--data-dir", benchgame::data_dir()});
        state.SetIterationTime(c.seconds);
    }
    long long steps = 0;
    auto p = c.out.find("steps=");
    if (p != std::string::npos) steps = std::atoll(c.out.c_str() + p + 6);
    if (!c.ok || steps <= 0) {
        state.SkipWithError("no summary line from the bot");
        return;
    }
    benchgame::report(state, "x_realtime", double(steps) / 60.0 / c.seconds, kTargetRealTimeNoDraw, false);
    state.counters["wall_s"] = c.seconds;
    std::printf("bot process seed %s: %s", seed.c_str(), c.out.c_str());
}
BENCHMARK(BM_WholeGameByBot_WholeProcess)
    ->ArgName("seed")
    ->Arg(1)
    ->Arg(3)
    ->Arg(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
