// Drawing figures: a typical night step in the farm (30 aliens, 50 shots, 200 particles, 50
// plants) composed into the frame (target under 1 ms for its drawing), and the frame's biggest
// single draws on their own: clearing, the ground and the night sheet.
#include "bench/bench_game_support.h"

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

constexpr double kTargetNightDrawMs = 1.0;
constexpr int kAliens = 30, kShots = 50, kParticles = 200, kPlants = 50;
const char* const kAlienKinds[] = {"obj_enemy_peon", "obj_enemy_peon_planthunter", "obj_enemy_hulk"};

// The farm at night with a fixed cast, put back to those counts between measured steps.
struct NightScene {
    std::vector<int> kinds;

    bool start(std::string& error) {
        if (!benchgame::start_farm_scene(9, kAlienKinds, kinds, error)) return false;
        top_up();
        return true;
    }
    void top_up() {
        if (auto* lc = rt::first<obj_levelcontroller>()) {
            lc->isDay = 0, lc->timeTillNextPhase = 1e9, lc->gameOverTimer = 0;
            lc->nightAlpha = 0.85;
        }
        rt::with<par_player>([](par_player& p) { p.hp = p.hpMax; });
        for (int n = rt::instance_number(obj_plant::type); n < kPlants; ++n) {
            auto* p = rt::instance_create_layer<obj_plant>(3 * 32 + 16 + (n % 25) * 32,
                                                           4 * 32 + 16 + (n / 25) * 64, global.layerInstance);
            p->plantGrowth = rt::random(p->plantGrowMax);
            p->fruitGrowth = rt::random(100);
        }
        for (int n = rt::instance_number(par_enemy::type); n < kAliens; ++n)
            rt::instance_create_layer(rt::random_range(40, 920), rt::random_range(140, 480),
                                      global.layerInstance, kinds[std::size_t(n) % kinds.size()]);
        for (int n = rt::instance_number(par_shot::type); n < kShots; ++n) {
            auto* s = rt::instance_create_layer<obj_shot_player>(rt::random(960), rt::random(512),
                                                                 global.layerInstance);
            s->speed = rt::random_range(2, 8);
            s->direction = rt::random(360);
            s->image_angle = s->direction;
        }
        // Footstep smoke under the world, and a few bursts of alien explosions over it.
        int smoke = kParticles * 4 / 5 - rt::part_particles_count(global.particles_under);
        for (int k = 0; k < smoke; k += 10)
            rt::part_particles_create(global.particles_under, rt::random(960), rt::random(512),
                                      global.part_jumpSmoke, std::min(10, smoke - k));
        int bursts = kParticles / 5 - rt::part_particles_count(global.particles_over);
        for (int k = 0; k < bursts; k += 5)
            rt::part_particles_create(global.particles_over, rt::random(960), rt::random(512),
                                      global.part_explosion1, std::min(5, bursts - k));
    }
};

// The same step with output off and on: the difference is what drawing it costs.
void BM_NightStep(benchmark::State& state) {
    const bool drawn = state.range(0) != 0;
    std::string error;
    NightScene scene;
    if (!benchgame::load_game(error) || !rt::draw_open_frame(error) || !scene.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    rt::draw_set_output(drawn);
    double total_ms = 0;
    benchgame::Steps steps;
    benchmark::IterationCount taken = 0;
    for (auto _ : state) {
        const double ms = steps.timed_ms(drawn, ++taken == state.max_iterations);
        state.SetIterationTime(ms / 1000);
        total_ms += ms;
        scene.top_up();
    }
    state.counters["aliens"] = rt::instance_number(par_enemy::type);
    state.counters["shots"] = rt::instance_number(par_shot::type);
    state.counters["plants"] = rt::instance_number(obj_plant::type);
    state.counters["particles"] =
        rt::part_particles_count(global.particles_under) + rt::part_particles_count(global.particles_over);
    benchgame::report(state, "ms", total_ms / double(state.iterations()), drawn ? kTargetNightDrawMs : 1e9,
                      true, drawn ? "updated and drawn (the update alone is drawn:0)" : "updated only");
    rt::engine_end();
    rt::draw_close();
}
BENCHMARK(BM_NightStep)
    ->ArgNames({"drawn"})
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

// The frame's three biggest draws one by one, each the whole view.
void BM_FullFrameDraw(benchmark::State& state) {
    std::string error;
    if (!benchgame::load_game(error) || !rt::draw_open_frame(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    rt::draw_set_output(true);
    const int what = int(state.range(0));
    int tint = 0;
    for (auto _ : state) {
        if (what == 0) rt::draw_clear(rt::c_black);
        if (what == 1) rt::draw_sprite_raw(bg_farm, 0, 0, 0, 1, 1, 0, rt::c_white, 1);
        // A changing tint, as at dusk, so no ready copy can be kept.
        if (what == 2)
            rt::draw_sprite_raw(spr_nightfilter, 0, 0, 0, 1, 1, 0,
                                rt::make_colour_rgb(20, 20, 60 + tint++ % 100), 0.8);
        if (what == 3)
            rt::draw_sprite_raw(spr_nightfilter, 0, 0, 0, 1, 1, 0, rt::make_colour_rgb(20, 20, 80), 0.8);
        benchmark::DoNotOptimize(rt::draw_frame()); // every draw done, not just waiting
    }
    state.SetLabel(what == 0   ? "clear"
                   : what == 1 ? "ground"
                   : what == 2 ? "night sheet, tint changing"
                               : "night sheet, steady tint");
    rt::draw_close();
}
BENCHMARK(BM_FullFrameDraw)->ArgName("what")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace
