// Cost of one particle step with 5 000 live particles: the game's explosion look (colour and alpha
// keys, growing size), the same with wiggle and gravity, and a steady stream of short-lived bursts.
#include <benchmark/benchmark.h>

#include "base/core.h"
#include "base/maths.h"
#include "world/particles.h"

namespace {

// Times rt::particles_update_all on one system in three settings that share a base particle type.
// Two hold a fixed population created before timing; the third adds new bursts inside the timed
// loop as old particles die. Each run clears the particle state and seeds the random generator
// before creating anything, so runs start alike.
constexpr int kLive = 5000;

int explosion_type(int lifeMin, int lifeMax) {
    const int t = rt::part_type_create();
    rt::part_type_shape(t, rt::pt_shape_cloud);
    rt::part_type_size(t, 0.1, 0.1, 0.02, 0);
    rt::part_type_scale(t, 10, 10);
    rt::part_type_colour3(t, rt::c_white, rt::c_fuchsia, rt::c_red);
    rt::part_type_alpha3(t, 1, 1, 0);
    rt::part_type_speed(t, 1, 1, 0, 0);
    rt::part_type_direction(t, 0, 359, 0, 0);
    rt::part_type_orientation(t, 0, 360, 0, 0, true);
    rt::part_type_blend(t, true);
    rt::part_type_life(t, lifeMin, lifeMax);
    return t;
}

void BM_UpdateExplosionParticles(benchmark::State& state) {
    rt::particles_reset_all();
    rt::random_set_seed(1);
    const int ps = rt::part_system_create();
    // A life of a billion steps outlasts the run, so the count stays at kLive and the items figure
    // below holds.
    rt::part_particles_create(ps, 480, 256, explosion_type(1'000'000'000, 1'000'000'000), kLive);
    for (auto _ : state) rt::particles_update_all();
    state.SetItemsProcessed(state.iterations() * kLive);
    rt::particles_reset_all();
}
BENCHMARK(BM_UpdateExplosionParticles);

void BM_UpdateWigglingFallingParticles(benchmark::State& state) {
    rt::particles_reset_all();
    rt::random_set_seed(1);
    const int ps = rt::part_system_create();
    const int t = explosion_type(1'000'000'000, 1'000'000'000);
    // These calls replace the speed, direction, orientation and size set by explosion_type; its
    // shape, colours, alpha and blend stay.
    rt::part_type_speed(t, 1, 3, -0.001, 0.5);
    rt::part_type_direction(t, 0, 359, 1, 15);
    rt::part_type_orientation(t, 0, 360, 2, 10, true);
    rt::part_type_size(t, 0.1, 0.5, 0.001, 0.05);
    rt::part_type_gravity(t, 0.05, 270);
    rt::part_particles_create(ps, 480, 256, t, kLive);
    for (auto _ : state) rt::particles_update_all();
    state.SetItemsProcessed(state.iterations() * kLive);
    rt::particles_reset_all();
}
BENCHMARK(BM_UpdateWigglingFallingParticles);

// Bursts of 10 (as an alien dies) keep about 5 000 alive while the oldest die each step.
void BM_UpdateBurstStream(benchmark::State& state) {
    rt::particles_reset_all();
    rt::random_set_seed(1);
    const int ps = rt::part_system_create();
    const int t = explosion_type(20, 30);
    // Fills the system before timing: 5000 / 250 = 20 bursts of 10 add 200 particles a step, and
    // an average life of about 25 steps gives 200 * 25 = 5000 alive. Thirty steps cover the
    // longest life, so deaths are already under way when timing starts.
    for (int i = 0; i < 30; ++i) {
        for (int b = 0; b < kLive / 250; ++b)
            rt::part_particles_create(ps, rt::random(960), rt::random(512), t, 10);
        rt::particles_update_all();
    }
    for (auto _ : state) {
        // Creating the 200 newcomers is timed along with the update.
        for (int b = 0; b < kLive / 250; ++b)
            rt::part_particles_create(ps, rt::random(960), rt::random(512), t, 10);
        rt::particles_update_all();
    }
    state.counters["live"] = rt::part_particles_count(ps);
    rt::particles_reset_all();
}
BENCHMARK(BM_UpdateBurstStream);

} // namespace
