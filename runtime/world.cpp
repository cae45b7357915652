// The world: live instances in creation order, per-type lists for fast `with` and counting, and
// the step that runs every event phase in the runtime's fixed order. Rooms live in rooms.cpp.
#include "world.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "draw.h"
#include "input.h"
#include "maths.h"
#include "particles.h"
#include "sprite.h"
#include "world_internal.h"

namespace rt {

// Holds one shared World, made on first use, that owns the instances through unique pointers while
// the id map and type lists hold plain pointers to them. Destroying an instance only marks it dead
// and lowers the live counts; sweep later removes it from the lists and frees it, so pointers held
// during a step stay valid until then. A run begins with world_start, then repeats world_step,
// world_draw and world_finish_step. Requests for a pause, a room change or the end wait in World
// until world_finish_step applies them, so a room is never torn down in the middle of an event
// phase.
World& world() {
    static World w;
    return w;
}

namespace {

// Runs fn for every instance alive when the phase started; instances created during the phase
// wait for the next one, destroyed ones are skipped.
template <class F> void each_live(F&& fn) {
    // Goes by index because fn may create an instance, and the push_back can reallocate the
    // vector. The Instance itself does not move then, so the reference given to fn holds.
    World& w = world();
    std::size_t n = w.instances.size();
    for (std::size_t i = 0; i < n; ++i) {
        Instance* in = w.instances[i].get();
        if (!in->dead) fn(*in);
    }
}

// Collision queries reuse a grid only within one phase number, so each bump makes them take
// account of what moved in the phase before.
void next_phase() { ++world().phase; }

} // namespace

// Compares the whole text, so the same message with another object or layer number is printed once
// more.
void warn_once(const std::string& what) {
    static std::vector<std::string> seen;
    if (std::find(seen.begin(), seen.end(), what) != seen.end()) return;
    seen.push_back(what);
    std::fprintf(stderr, "nightacre: warning: %s\n", what.c_str());
}

// ---- instances ---------------------------------------------------------------------------------

static Instance* create_instance(double x, double y, int object, double depth, int layer) {
    World& w = world();
    if (object < 0 || object >= objects().count()) {
        warn_once("instance_create: no object " + std::to_string(object));
        return nullptr;
    }
    const ObjectType& t = objects().type(object);
    std::unique_ptr<Instance> made = t.make();
    Instance* in = made.get();
    in->id = w.next_id++;
    in->object_index = object;
    in->x = in->xstart = in->xprevious = x;
    in->y = in->ystart = in->yprevious = y;
    in->sprite_index = t.sprite;
    in->visible = t.visible;
    in->persistent = t.persistent;
    in->depth = depth;
    in->layer = layer;
    w.instances.push_back(std::move(made));
    w.by_id[in->id] = in;
    // Sized at the first creation, which is why readers of these lists check their size before
    // indexing.
    if (w.by_type.size() < std::size_t(objects().count())) {
        w.by_type.resize(std::size_t(objects().count()));
        w.live_count.resize(std::size_t(objects().count()), 0);
    }
    // An instance is entered under its own type and under each ancestor, so asking for a parent
    // type also finds its children. This happens before Create runs, so the new instance can
    // already be found and counted there.
    for (int a = object; a >= 0; a = objects().type(a).parent) {
        w.by_type[std::size_t(a)].push_back(in);
        ++w.live_count[std::size_t(a)];
    }
    ++w.stats.created;
    ++w.live_total;
    in->pre_create();
    in->create();
    if (!in->dead) grid_insert(in); // after Create, which may set the sprite, scale or position
    // The result may already be dead if Create destroyed it; null is returned only for an unknown
    // object.
    return in;
}

Instance* instance_create_layer(double x, double y, int layer, int object) {
    double depth = 0;
    if (!layer_exists(layer)) {
        warn_once("instance_create_layer: layer " + std::to_string(layer) +
                  " is not in this room; using depth 0");
        // Layer -1 means no layer: build_room leaves the depth of such an instance alone when the
        // room changes.
        layer = -1;
    } else {
        depth = layer_get_depth(layer);
    }
    return create_instance(x, y, object, depth, layer);
}

Instance* instance_create_depth(double x, double y, double depth, int object) {
    return create_instance(x, y, object, depth, -1);
}

// Must run once per instance, as a second call would lower the counts again; the callers test dead
// first. It walks the same parent chain that create_instance counted up, so object_index has to
// stay as it was at creation.
static void mark_dead(Instance* in) {
    World& w = world();
    in->dead = true;
    for (int a = in->object_index; a >= 0; a = objects().type(a).parent) --w.live_count[std::size_t(a)];
    --w.live_total;
    w.any_dead = true;
}

static void run_clean_up(Instance* in) {
    if (in->cleaned) return;
    in->cleaned = true;
    ++world().stats.cleaned;
    in->clean_up();
}

// The mark comes before the Destroy event, so a handler that destroys its own instance again
// returns at once instead of recursing. The memory stays until the next sweep.
void instance_destroy(Instance* in) {
    if (!in || in->dead) return;
    mark_dead(in);
    in->destroy();
    run_clean_up(in);
}

void instance_destroy(int id_or_object) {
    for_each(id_or_object, [](Instance& i) { instance_destroy(&i); });
}

// Dead instances remain in by_id until the sweep, so the flag has to be checked here as well.
Instance* find(int id) {
    auto& m = world().by_id;
    auto it = m.find(id);
    return (it == m.end() || it->second->dead) ? nullptr : it->second;
}

static bool is_object(int v) { return v >= 0 && v < objects().count(); }

// One number space serves two meanings: values from kFirstInstanceId up are instance ids, lower
// ones are object types.
bool instance_exists(int v) {
    if (v >= kFirstInstanceId) return find(v) != nullptr;
    if (v == all) return instance_number(all) > 0;
    return is_object(v) && instance_number(v) > 0;
}

int instance_number(int object) {
    World& w = world();
    if (object == all) return w.live_total;
    if (!is_object(object) || std::size_t(object) >= w.live_count.size()) return 0;
    return w.live_count[std::size_t(object)];
}

void for_each(int v, const std::function<void(Instance&)>& fn) {
    World& w = world();
    if (v >= kFirstInstanceId) {
        if (Instance* in = find(v)) fn(*in);
        return;
    }
    if (v == all) {
        each_live(fn);
        return;
    }
    if (!is_object(v) || std::size_t(v) >= w.by_type.size()) return;
    // This reference serves only to read the starting size. The loop looks the list up afresh each
    // time, since fn may create instances, which can reallocate the list or resize by_type itself.
    const auto& list = w.by_type[std::size_t(v)];
    std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Instance* in = w.by_type[std::size_t(v)][i];
        if (!in->dead) fn(*in);
    }
}

Instance* first(int object) { return instance_find(object, 0); }

Instance* instance_find(int object, int n) {
    World& w = world();
    if (!is_object(object) || std::size_t(object) >= w.by_type.size() || n < 0) return nullptr;
    // Only live entries use up n: with a dead entry followed by A and B, n = 1 passes over the
    // dead one, counts A, and returns B.
    for (Instance* in : w.by_type[std::size_t(object)])
        if (!in->dead && n-- == 0) return in;
    return nullptr;
}

Instance* instance_nearest(double x, double y, int object) {
    Instance* best = nullptr;
    double bd = 0;
    for_each(object, [&](Instance& i) {
        double d = point_distance(x, y, i.x, i.y);
        // The strict comparison leaves a tie with the instance created first.
        if (!best || d < bd) best = &i, bd = d;
    });
    return best;
}

const WorldStats& world_stats() {
    World& w = world();
    w.stats.instances = instance_number(all);
    return w.stats;
}

std::vector<Instance*> world_instances() {
    std::vector<Instance*> out;
    for (auto& i : world().instances)
        if (!i->dead) out.push_back(i.get());
    return out;
}

// ---- the step ----------------------------------------------------------------------------------

static void sweep() {
    World& w = world();
    if (!w.any_dead) return;
    w.any_dead = false;
    for (auto& list : w.by_type)
        list.erase(std::remove_if(list.begin(), list.end(), [](Instance* i) { return i->dead; }), list.end());
    for (auto& i : w.instances)
        if (i->dead) w.by_id.erase(i->id);
    w.instances.erase(std::remove_if(w.instances.begin(), w.instances.end(),
                                     [](const std::unique_ptr<Instance>& i) { return i->dead; }),
                      w.instances.end());
    w.grid_phase = -1;
}

static void build_room(int r) {
    World& w = world();
    w.current = r;
    // Layers get fresh ids in every room, so the old list is kept to turn a persistent instance's
    // layer id into a name that can be looked up among the new layers.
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
        // Without a layer of that name the instance keeps its old depth.
        if (i->layer >= 0) i->depth = layer_get_depth(i->layer);
    }
    w.grid_phase = -1;
    for (const auto& p : def.instances) {
        Instance* in = instance_create_layer(p.x, p.y, layer_get_id(p.layer), p.object);
        // The placement's own code runs after the Create event, so it can override what Create
        // set.
        if (in && !p.code.empty()) w.codes[p.code](*in);
    }
    // Room Start waits until everything is placed, so a handler can find any instance of the room;
    // persistent arrivals get it too.
    each_live([](Instance& i) { i.room_start(); });
}

// Every live instance gets Room End, but only the non-persistent ones are then removed, with Clean
// Up and without Destroy. The sweep leaves build_room with just the instances that carry over.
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
    // Wraps by whole cycles, so a large jump lands right: with 4 frames, 9.5 loses 4 * 2 and
    // becomes 1.5. Backwards, -0.5 gains 4 * 1 and becomes 3.5.
    if (i.image_index >= n) i.image_index -= n * std::floor(i.image_index / n);
    if (i.image_index < 0) i.image_index += n * std::ceil(-i.image_index / n);
}

static bool outside(const Instance& i) {
    Box b;
    double w = room_width(), h = room_height();
    // The whole box must have left the room; one that still touches the border counts as inside.
    // Without a collision box, the instance's position decides.
    if (instance_bbox(i, b)) return b.r < 0 || b.l > w || b.b < 0 || b.t > h;
    return i.x < 0 || i.x > w || i.y < 0 || i.y > h;
}

void world_step() {
    World& w = world();
    ++w.stats.step;
    input_begin_step();
    // While paused, none of the phases below run, so alarms, animation and movement stand still.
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
    each_live([](Instance& i) {
        for (int a = 0; a < 12 && !i.dead; ++a) {
            // An alarm set to 3 goes to 2, then 1, then 0, and fires on the third pass. The next
            // pass takes 0 to -1, where it rests. A fraction is dropped first, so 2.7 counts as 2.
            double v = std::trunc(i.alarm[std::size_t(a)]);
            if (v < 0) continue;
            v -= 1;
            // Stored before the event, so a handler can set the same alarm again without being
            // overwritten.
            i.alarm[std::size_t(a)] = v;
            if (v == 0) i.alarm_event(a);
        }
    });
    next_phase();
    int keys[kKeyCount];
    int nkeys = input_pressed_keys(keys, kKeyCount);
    for (int k = 0; k < nkeys; ++k)
        each_live([&](Instance& i) {
            // Asked again for each instance, so a press that an earlier handler has cleared does
            // not reach the later ones.
            if (keyboard_check_pressed(keys[k])) i.key_press(keys[k]);
        });
    next_phase();
    if (mouse_check_button_pressed(mb_left)) {
        // Read once, so every instance is tested against the same point. The box includes its left
        // and top edges but not the right and bottom: from 10 to 20, a click at 10 hits and one at
        // 20 misses.
        double mx = mouse_x(), my = mouse_y();
        each_live([&](Instance& i) {
            Box b;
            if (mouse_check_button_pressed(mb_left) && instance_bbox(i, b) && mx >= b.l && mx < b.r &&
                my >= b.t && my < b.b)
                i.left_pressed();
        });
        each_live([](Instance& i) {
            if (mouse_check_button_pressed(mb_left)) i.global_left_pressed();
        });
    }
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
    // A separate pass, so that all instances have moved before the first outside_room handler
    // runs. was_outside makes the event fire once per exit, and coming back in arms it again.
    each_live([](Instance& i) {
        bool out = outside(i);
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
    // Comes last so that instances destroyed in any phase above stay readable until the step is
    // over.
    sweep();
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
    struct Item {
        double depth;
        int kind; // 0 background, 1 particle system, 2 instance
        int index;
        Instance* inst;
    };
    // Instances are chosen before any drawing starts: one created by a draw handler is not in this
    // pass, and one destroyed by it is skipped when its turn comes.
    std::vector<Item> items;
    items.reserve(w.instances.size() + w.layers.size() + 4);
    for (const auto& l : w.layers)
        if (l.background >= 0) items.push_back({l.depth, 0, l.background, nullptr});
    for (int ps : part_system_list()) items.push_back({part_system_get_depth(ps), 1, ps, nullptr});
    for (auto& i : w.instances)
        if (!i->dead && i->visible) items.push_back({i->depth, 2, 0, i.get()});
    // Needs to be stable, since the comparison ignores instance order: equal depth and kind keep
    // the order in which they were gathered.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.kind < b.kind;
    });
    next_phase();
    for (const Item& it : items) {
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

// Returns false when the game should end, which takes precedence over a waiting pause or room
// change.
bool world_finish_step() {
    World& w = world();
    if (w.end_requested) return false;
    // pause_request is -1 for none, 0 to resume and 1 to pause.
    if (w.pause_request >= 0) w.paused = w.pause_request == 1;
    w.pause_request = -1;
    if (w.pending_room >= 0) {
        w.paused = false; // a pause belongs to the room it was made in
        // The redirect replaces the target only when room 0 is being left, and any room change
        // uses it up.
        if (w.redirect >= 0 && w.current == 0) w.pending_room = w.redirect;
        w.redirect = -1;
        int r = w.pending_room;
        // Cleared before the change, so that a room requested by an event during leaving or
        // building stays pending for the next call.
        w.pending_room = -1;
        leave_room();
        build_room(r);
    }
    return true;
}

// Unlike leave_room, this removes persistent instances too. next_id is not reset, so a later
// world_start does not hand out old ids again.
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
    w.layers.clear();
    w.pending_room = -1;
    w.end_requested = false;
    w.paused = false;
    w.pause_request = -1;
}

} // namespace rt
