// One step of N movers that each make a collision query: the cost per instance should stay flat
// from 100 to 10 000 instances because queries only look at nearby grid cells.
#include <benchmark/benchmark.h>

#include "base/maths.h"
#include "draw/sprite.h"
#include "world/world.h"

namespace {

struct b_mover : rt::Instance {
    NA_OBJECT(b_mover)
    int hits = 0;
    void step() override {
        x += rt::random(2) - 1;
        y += rt::random(2) - 1;
        if (rt::place_meeting(*this, x, y, type)) ++hits;
    }
    void draw() override {}
};

void setup(int n) {
    rt::world_shutdown();
    rt::Sprite box;
    box.name = "box16";
    box.width = box.height = 16;
    box.has_mask = true;
    box.mask_r = box.mask_b = 15;
    box.frames = {{0, 0, 0}};
    rt::sprites_set({box});
    rt::objects().clear();
    rt::objects().add<b_mover>("b_mover", -1, 0);
    // The room grows with the crowd so the density stays that of a busy farm.
    // Constant density, and the crowd always spans many grid cells, so edge effects don't skew it.
    int side = int(960 * std::sqrt(n / 100.0));
    rt::RoomDef r;
    r.name = "bench";
    r.width = side;
    r.height = side;
    r.layers = {{"Instances", 0, -1}};
    rt::rooms_set({r});
    rt::world_start();
    rt::random_set_seed(1);
    int layer = rt::layer_get_id("Instances");
    for (int i = 0; i < n; ++i)
        rt::instance_create_layer(rt::random(side), rt::random(side), layer, b_mover::type);
}

void BM_StepWithCollisionQuery(benchmark::State& state) {
    int n = int(state.range(0));
    setup(n);
    for (auto _ : state) rt::world_step();
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_instance"] = benchmark::Counter(
        double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    rt::world_shutdown();
}

} // namespace

BENCHMARK(BM_StepWithCollisionQuery)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
