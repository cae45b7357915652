// The paused world: only the types that run while paused (the pause screen, its buttons, the game
// controller) get their events, over the last frame drawn before the pause, dimmed.
#include <algorithm>

#include "base/maths.h"
#include "draw/draw.h"
#include "input/input.h"
#include "world/world_internal.h"

namespace rt {
namespace {

// How much darker the frozen frame is under the pause screen.
constexpr double kFrozenDim = 0.55;

bool runs(const Instance& i) { return objects().type(i.object_index).runs_while_paused; }

// Like the world's phases: instances created meanwhile wait for the next phase.
template <class F> void each_running(F&& fn) {
    World& w = world();
    std::size_t n = w.instances.size();
    for (std::size_t i = 0; i < n; ++i) {
        Instance* in = w.instances[i].get();
        if (!in->dead && runs(*in)) fn(*in);
    }
    ++w.phase;
}

} // namespace

void world_set_paused(bool on) {
    World& w = world();
    w.pause_request = on == w.paused ? -1 : int(on);
}
bool world_paused() { return world().paused; }
bool world_pause_pending() { return world().pause_request >= 0; }

// The phases of a step for the running instances only: no animation, motion or particles.
void world_paused_step() {
    each_running([](Instance& i) { i.begin_step(); });
    each_running(tick_alarms);
    deliver_key_presses([](auto&& fn) { each_running(fn); });
    deliver_left_press([](auto&& fn) { each_running(fn); });
    each_running([](Instance& i) { i.step(); });
    each_running([](Instance& i) { i.end_step(); });
}

void world_paused_draw() {
    World& w = world();
    draw_clear(c_black);
    draw_kept_frame(kFrozenDim);
    std::vector<Instance*> shown;
    for (auto& i : w.instances)
        if (!i->dead && i->visible && runs(*i)) shown.push_back(i.get());
    std::stable_sort(shown.begin(), shown.end(),
                     [](Instance* a, Instance* b) { return a->depth > b->depth; });
    ++w.phase;
    for (Instance* i : shown)
        if (!i->dead) i->draw();
    each_running([](Instance& i) {
        if (i.visible) i.draw_end();
    });
}

} // namespace rt
