// The world's private state, shared by the step, the instance store, the rooms and the collision
// queries.
#pragma once

#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "input/input.h"
#include "world/broad_phase.h"
#include "world/id_table.h"
#include "world/world.h"

namespace rt {

struct Layer {
    int id;
    std::string name;
    double depth;
    int background;
};

struct Camera {
    double x, y, w, h;
};

struct RoomViews {
    bool enabled = false;
    struct View {
        bool visible = false;
        int x = 0, y = 0, w = 0, h = 0;
        int camera = -1;
    } views[8];
};

// One thing drawn at a depth: a layer background, a particle system or a visible instance.
struct DrawItem {
    double depth;
    int kind; // 0 background, 1 particle system, 2 instance
    int seq;  // place in the list before sorting
    int index;
    Instance* inst;
};

struct World {
    std::vector<RoomDef> rooms;
    std::vector<RoomViews> views;
    std::vector<Camera> cameras;
    int current = -1;
    std::vector<Layer> layers;
    int next_layer_id = 1;

    std::vector<std::unique_ptr<Instance>> instances; // creation order; dead ones until the sweep
    IdTable by_id;
    // Per type, its instances and its descendants'. A deque, so a list stays where it is when types
    // registered later make room for theirs (`with` loops hold on to a list).
    std::deque<std::vector<Instance*>> by_type;
    std::vector<std::vector<Instance*>*> type_lists; // by_type's lists, reached without the deque's sums
    std::vector<int> live_count;                     // per type, live instances including descendants
    int live_total = 0;                              // every live instance
    int next_id = kFirstInstanceId;
    bool any_dead = false;

    int pending_room = -1;
    int redirect = -1;
    bool end_requested = false;
    bool paused = false;    // only the types that run while paused get events
    int pause_request = -1; // 1 pause, 0 resume, -1 none: applied at the end of the step
    WorldStats stats;
    std::unordered_map<std::string, CreationCode> codes;

    BroadPhase broad;
    std::vector<DrawItem> draw_items; // world_draw's list, kept to save allocating it every frame
    long long phase = 0;              // bumped at every event phase
};

// One world for the process; a plain object rather than a function's static, as it is reached on
// every event and every query.
extern World the_world;
inline World& world() { return the_world; }

// Event deliveries the running and the paused step share; `each` walks the instances the step
// runs (and keeps its phases).
// An instance's alarms count down by one; an alarm reaching 0 fires.
inline void tick_alarms(Instance& i) {
    if (!i.alarm.maybe_on) return; // most instances never set an alarm
    for (int a = 0; a < 12 && !i.dead; ++a) {
        double& al = i.alarm.v[std::size_t(a)];
        if (al <= -1) continue; // off, the common case: trunc stays below 0
        double v = std::trunc(al);
        if (v < 0) continue;
        v -= 1;
        al = v;
        if (v == 0) i.alarm_event(a);
    }
    i.alarm.settle();
}
// Key Press events, one pass per key pressed this step.
template <class Each> void deliver_key_presses(Each&& each) {
    int keys[kKeyCount];
    const int nkeys = input_pressed_keys(keys, kKeyCount);
    for (int k = 0; k < nkeys; ++k)
        each([&](Instance& i) {
            if (keyboard_check_pressed(keys[k])) i.key_press(keys[k]);
        });
}
// A left click: Left Pressed on the instances under the pointer, then Global Left Pressed.
template <class Each> void deliver_left_press(Each&& each) {
    if (!mouse_check_button_pressed(mb_left)) return;
    const double mx = mouse_x(), my = mouse_y();
    each([&](Instance& i) {
        Box b;
        if (mouse_check_button_pressed(mb_left) && instance_bbox(i, b) && mx >= b.l && mx < b.r &&
            my >= b.t && my < b.b)
            i.left_pressed();
    });
    each([](Instance& i) {
        if (mouse_check_button_pressed(mb_left)) i.global_left_pressed();
    });
}

// The step and the frame while the world is paused (world_pause.cpp).
void world_paused_step();
void world_paused_draw();

// Tells drawing where the current view is; called whenever the room or its view changes.
void views_sync();

void warn_once(const std::string& what); // one warning line per distinct message

// The instance store's side of the step and of room changes (world_store.cpp).
void mark_dead(Instance* in);
void run_clean_up(Instance* in);
void sweep(); // removes the dead instances

} // namespace rt
