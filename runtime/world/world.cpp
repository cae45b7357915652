// The world's step: every event phase in the runtime's fixed order, the Draw phases, and entering
// and leaving rooms. The instances live in world_store.cpp, room definitions in rooms.cpp, and
// the collision queries in collision.cpp over broad_phase.cpp.
#include "world/world.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "base/maths.h"
#include "draw/draw.h"
#include "draw/sprite.h"
#include "input/input.h"
#include "world/mask_box.h"
#include "world/particles.h"
#include "world/world_internal.h"

namespace rt {

World the_world;

namespace {

// Runs fn for every instance alive when the phase started; instances created during the phase
// wait for the next one, destroyed ones are skipped.
template <class F> void each_live(F&& fn) {
    World& w = world();
    std::size_t n = w.instances.size();
    for (std::size_t i = 0; i < n; ++i) {
        Instance* in = w.instances[i].get();
        // The instance a few places on is fetched while this one's event runs: a large crowd
        // doesn't stay in the cache from one phase to the next.
        if (i + 4 < n) __builtin_prefetch(w.instances[i + 4].get());
        if (!in->dead) fn(*in);
    }
}

void next_phase() { ++world().phase; }

} // namespace

// ---- the step ----------------------------------------------------------------------------------

static void build_room(int r) {
    World& w = world();
    w.current = r;
    views_sync();
    std::vector<Layer> old = std::move(w.layers);
    w.layers.clear();
    const RoomDef& def = room_def(r);
    for (const auto& l : def.layers) w.layers.push_back({w.next_layer_id++, l.name, l.depth, l.background});
    // Persistent instances move to the same-named layer of the new room when there is one.
    for (auto& i : w.instances) {
        if (i->dead || i->layer < 0) continue;
        std::string name;
        for (const auto& l : old)
            if (l.id == i->layer) name = l.name;
        i->layer = layer_get_id(name);
        if (i->layer >= 0) i->depth = layer_get_depth(i->layer);
    }
    w.broad.invalidate();
    for (const auto& p : def.instances) {
        Instance* in = instance_create_layer(p.x, p.y, layer_get_id(p.layer), p.object);
        if (in && !p.code.empty()) w.codes[p.code](*in);
    }
    each_live([](Instance& i) { i.room_start(); });
}

static void leave_room() {
    World& w = world();
    each_live([](Instance& i) { i.room_end(); });
    for (auto& i : w.instances) {
        if (i->dead || i->persistent) continue;
        mark_dead(i.get());
        run_clean_up(i.get());
    }
    sweep();
}

void world_start() {
    World& w = world();
    w.pending_room = -1;
    w.end_requested = false;
    w.paused = false;
    w.pause_request = -1;
    if (room_count() == 0) return;
    build_room(0);
}

static void advance_animation(Instance& i) {
    if (i.sprite_index < 0 || i.sprite_index >= sprite_count()) return;
    const Sprite& s = sprite_get(i.sprite_index);
    int n = int(s.frames.size());
    if (n <= 0 || s.fps == 0 || i.image_speed == 0) return;
    i.image_index += i.image_speed * s.fps / room_speed();
    if (i.image_index >= n) i.image_index -= n * std::floor(i.image_index / n);
    if (i.image_index < 0) i.image_index += n * std::ceil(-i.image_index / n);
}

static bool outside(const Instance& i, double w, double h) {
    Box b;
    if (box_now(i, b)) return b.r < 0 || b.l > w || b.b < 0 || b.t > h;
    return i.x < 0 || i.x > w || i.y < 0 || i.y > h;
}

void world_step() {
    World& w = world();
    ++w.stats.step;
    input_begin_step();
    if (w.paused) {
        world_paused_step();
        sweep();
        return;
    }
    each_live([](Instance& i) {
        i.xprevious = i.x;
        i.yprevious = i.y;
        advance_animation(i);
    });
    next_phase();
    each_live([](Instance& i) { i.begin_step(); });
    next_phase();
    each_live(tick_alarms);
    next_phase();
    deliver_key_presses([](auto&& fn) { each_live(fn); });
    next_phase();
    deliver_left_press([](auto&& fn) { each_live(fn); });
    if (mouse_check_button_pressed(mb_middle))
        each_live([](Instance& i) {
            if (mouse_check_button_pressed(mb_middle)) i.global_middle_pressed();
        });
    next_phase();
    each_live([](Instance& i) { i.step(); });
    next_phase();
    each_live([](Instance& i) {
        if (i.speed != 0) {
            i.x += lengthdir_x(i.speed, i.direction);
            i.y += lengthdir_y(i.speed, i.direction);
        }
    });
    const double room_w = room_width(), room_h = room_height();
    each_live([&](Instance& i) {
        bool out = outside(i, room_w, room_h);
        if (out && !i.was_outside) {
            i.was_outside = true;
            i.outside_room();
        } else if (!out) {
            i.was_outside = false;
        }
    });
    next_phase();
    each_live([](Instance& i) { i.end_step(); });
    next_phase();
    particles_update_all();
    sweep();
}

// Highest depth first; the list is made in (kind, creation) order, so ties keep the order they
// have. A frame has only a handful of depths (one per layer in use): those are counted into place.
static void sort_by_depth(std::vector<DrawItem>& items) {
    constexpr std::size_t kFewDepths = 16;
    std::array<double, kFewDepths> depths;
    std::array<int, kFewDepths + 1> start{};
    std::size_t nd = 0;
    bool few = true;
    for (const DrawItem& it : items) {
        std::size_t k = 0;
        while (k < nd && depths[k] != it.depth) ++k;
        if (k == nd) {
            if (nd == kFewDepths || it.depth != it.depth) {
                few = false;
                break;
            }
            depths[nd++] = it.depth;
        }
    }
    if (!few) {
        std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.depth != b.depth) return a.depth > b.depth;
            if (a.kind != b.kind) return a.kind < b.kind;
            return a.seq < b.seq;
        });
        return;
    }
    if (nd <= 1) return;
    std::sort(depths.begin(), depths.begin() + std::ptrdiff_t(nd), std::greater<>());
    auto bucket = [&](double depth) {
        std::size_t k = 0;
        while (depths[k] != depth) ++k;
        return k;
    };
    for (const DrawItem& it : items) ++start[bucket(it.depth) + 1];
    for (std::size_t k = 1; k <= nd; ++k) start[k] += start[k - 1];
    static std::vector<DrawItem> sorted;
    sorted.resize(items.size());
    for (const DrawItem& it : items) sorted[std::size_t(start[bucket(it.depth)]++)] = it;
    items.swap(sorted);
}

void world_draw() {
    World& w = world();
    if (w.current < 0) return;
    if (w.paused) {
        world_paused_draw();
        return;
    }
    // The frame of the step that pauses is kept to be shown under the pause screen, so it is drawn
    // even where no one would look at it otherwise.
    const bool keep = w.pause_request == 1;
    const bool output = draw_get_output();
    if (keep) draw_set_output(true);
    draw_clear(room_def(w.current).colour);
    // Everything drawn at a depth: layer backgrounds, particle systems and visible instances,
    // highest depth first; within a depth backgrounds, then systems, then instances in creation order.
    const bool shown = draw_output(); // backgrounds and particles are only pixels
    std::vector<DrawItem>& items = w.draw_items;
    items.clear();
    if (shown) {
        for (const auto& l : w.layers)
            if (l.background >= 0) items.push_back({l.depth, 0, int(items.size()), l.background, nullptr});
        for (int ps : part_system_list())
            items.push_back({part_system_get_depth(ps), 1, int(items.size()), ps, nullptr});
    }
    // Room for every instance at once, then filled in place: the list is rebuilt every frame.
    std::size_t n = items.size();
    items.resize(n + w.instances.size());
    for (auto& i : w.instances)
        if (!i->dead && i->visible) items[n] = {i->depth, 2, int(n), 0, i.get()}, ++n;
    items.resize(n);
    sort_by_depth(items);
    next_phase();
    for (const DrawItem& it : items) {
        if (it.kind == 0)
            draw_sprite_raw(it.index, 0, 0, 0, 1, 1, 0, c_white, 1);
        else if (it.kind == 1)
            particles_draw(it.index);
        else if (!it.inst->dead)
            it.inst->draw();
    }
    next_phase();
    each_live([](Instance& i) {
        if (i.visible) i.draw_end();
    });
    if (keep) {
        draw_keep_frame();
        draw_set_output(output);
    }
}

bool world_finish_step() {
    World& w = world();
    if (w.end_requested) return false;
    if (w.pause_request >= 0) w.paused = w.pause_request == 1;
    w.pause_request = -1;
    if (w.pending_room >= 0) {
        w.paused = false; // a pause belongs to the room it was made in
        if (w.redirect >= 0 && w.current == 0) w.pending_room = w.redirect;
        w.redirect = -1;
        int r = w.pending_room;
        w.pending_room = -1;
        leave_room();
        build_room(r);
    }
    return true;
}

void world_shutdown() {
    World& w = world();
    each_live([](Instance& i) { i.room_end(); });
    for (auto& i : w.instances) {
        if (i->dead) continue;
        mark_dead(i.get());
        run_clean_up(i.get());
    }
    sweep();
    w.current = -1;
    views_sync();
    w.layers.clear();
    w.pending_room = -1;
    w.end_requested = false;
    w.paused = false;
    w.pause_request = -1;
}

} // namespace rt
