// A night in the farm at its worst: 500 aliens, 2 000 shots, 5 000 particles and 100 plants, updated
// (target under 2 ms) and drawn in software every frame (target under 8.3 ms, half the 60 Hz frame
// budget; 16.7 ms, the whole frame, with explosion bursts). The scene is topped back up to those counts
// between frames, outside the timing, and the farmer is kept alive. It first runs until it has settled
// (aliens spread out toward their targets, shots in flight, bursts of particles), so the figure is that of a
// night in full swing, not of its first frames.
#include "bench/bench_game_support.h"

#include <SDL2/SDL.h>

#include "audio/mixer.h"
#include "base/ds.h"
#include "base/maths.h"
#include "draw/draw.h"
#include "draw/frame.h"
#include "game/assets.h"
#include "game/enemies/par_enemy.h"
#include "game/farm/plants.h"
#include "game/flow/globals.h"
#include "game/flow/levelcontroller.h"
#include "game/player/par_player.h"
#include "game/player/shots.h"
#include "world/particles.h"

namespace {

// Half the 60 Hz frame with smoke; the whole frame with explosion bursts, by far the most pixels.
constexpr double kTargetDrawnMs = 1000.0 / 60 / 2, kTargetDrawnBigMs = 1000.0 / 60, kTargetUpdateMs = 2;
// Steps run, untimed, before measuring: by then the counts have been topped up many times over and
// the scene no longer changes its character.
constexpr int kSettleSteps = 300, kWarmSteps = 10;
constexpr int kAliens = 500, kShots = 2000, kParticles = 5000, kPlants = 100;
const char* const kAlienKinds[] = {"obj_enemy_peon", "obj_enemy_peon_planthunter", "obj_enemy_hulk",
                                   "obj_enemy_hulk_shotgun", "obj_enemy_mega"};

struct Scene {
    std::vector<int> kinds;
    bool big_particles = false; // explosion bursts (up to 6x a 62-px shape) instead of jump smoke

    bool start(std::string& error) {
        if (!benchgame::start_farm_scene(7, kAlienKinds, kinds, error)) return false;
        top_up();
        return true;
    }
    static double plant_x(int i) { return 3 * 32 + 16 + (i % 25) * 32; }
    static double plant_y(int i) { return 4 * 32 + 16 + (i / 25) * 32; }

    // Back to full strength: night without end, a farmer who cannot die, and every count restored.
    void top_up() {
        auto* lc = rt::first<obj_levelcontroller>();
        if (lc) lc->isDay = 0, lc->timeTillNextPhase = 1e9, lc->gameOverTimer = 0;
        rt::with<par_player>([](par_player& p) { p.hp = p.hpMax; });
        // Plants are eaten by aliens and shots: replant the missing cells.
        std::vector<bool> planted(kPlants);
        rt::with<obj_plant>([&](obj_plant& p) {
            int i = int((p.y - 4 * 32 - 16) / 32) * 25 + int((p.x - 3 * 32 - 16) / 32);
            if (i >= 0 && i < kPlants) planted[std::size_t(i)] = true;
        });
        for (int i = 0; i < kPlants; ++i) {
            if (planted[std::size_t(i)]) continue;
            auto* p = rt::instance_create_layer<obj_plant>(plant_x(i), plant_y(i), global.layerInstance);
            p->plantGrowth = rt::random(p->plantGrowMax);
            p->fruitGrowth = rt::random(100);
        }
        for (int n = rt::instance_number(par_enemy::type); n < kAliens; ++n)
            rt::instance_create_layer(rt::random_range(40, 920), rt::random_range(140, 480),
                                      global.layerInstance, kinds[std::size_t(n) % kinds.size()]);
        for (int n = rt::instance_number(par_shot::type); n < kShots; ++n) {
            rt::Instance* s = n % 2 ? static_cast<rt::Instance*>(rt::instance_create_layer<obj_shot_player>(
                                          rt::random(960), rt::random(512), global.layerInstance))
                                    : rt::instance_create_layer<obj_shot_enemy>(
                                          rt::random(960), rt::random(512), global.layerInstance);
            s->speed = rt::random_range(2, 8);
            s->direction = rt::random(360);
            s->sprite_index = n % 2 ? spr_shot_player : spr_shot_hulk;
        }
        for (int ps : {global.particles_under, global.particles_over}) {
            int missing = kParticles / 2 - rt::part_particles_count(ps);
            for (int k = 0; k < missing; k += 50)
                rt::part_particles_create(ps, rt::random(960), rt::random(512),
                                          big_particles ? global.part_explosion1 : global.part_jumpSmoke,
                                          std::min(50, missing - k));
        }
    }
};

void BM_StressScene(benchmark::State& state) {
    const bool drawn = state.range(0) != 0;
    std::string error;
    Scene scene;
    scene.big_particles = state.range(1) != 0;
    if (!benchgame::load_game(error) || !rt::draw_open_frame(error) || !scene.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The mixer is stepped after every step, as the game loop does, so finished sounds leave it
    // (untimed: the update is the figure here).
    rt::audio_open(false, "");
    // Settling needs no pixels, but its last few steps are drawn, as a game in progress has drawn
    // every frame before: the copies the compositor keeps of sprites in their paints are ready.
    for (int k = 0; k < kSettleSteps; ++k) {
        rt::draw_set_output(drawn && k >= kSettleSteps - kWarmSteps);
        rt::engine_step();
        if (rt::draw_get_output()) rt::draw_frame();
        rt::audio_step();
        scene.top_up();
    }
    rt::draw_set_output(drawn);
    double total_ms = 0;
    benchgame::Steps steps;
    benchmark::IterationCount taken = 0;
    for (auto _ : state) {
        const double ms = steps.timed_ms(drawn, ++taken == state.max_iterations);
        state.SetIterationTime(ms / 1000);
        total_ms += ms;
        rt::audio_step();
        scene.top_up();
    }
    state.counters["aliens"] = rt::instance_number(par_enemy::type);
    state.counters["shots"] = rt::instance_number(par_shot::type);
    state.counters["plants"] = rt::instance_number(obj_plant::type);
    state.counters["particles"] =
        rt::part_particles_count(global.particles_under) + rt::part_particles_count(global.particles_over);
    state.counters["instances"] = rt::world_stats().instances;
    benchgame::report(state, "ms", total_ms / double(state.iterations()),
                      !drawn                ? kTargetUpdateMs
                      : scene.big_particles ? kTargetDrawnBigMs
                                            : kTargetDrawnMs,
                      true,
                      std::string(drawn ? "updated and drawn" : "updated only (draw events without output)") +
                          (scene.big_particles ? ", explosion particles" : ", smoke particles"));
    rt::engine_end();
    rt::audio_close();
    rt::draw_close();
}
// The update alone over 300 settled steps; drawn frames cost far more, so fewer of them.
BENCHMARK(BM_StressScene)
    ->ArgNames({"drawn", "big_particles"})
    ->Args({0, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
BENCHMARK(BM_StressScene)
    ->ArgNames({"drawn", "big_particles"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace
