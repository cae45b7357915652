// The world: rooms with layers, the live instances in creation order, the step, and the instance
// functions of the runtime (create, destroy, with, exists, number, find, nearest, collisions).
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "world/object.h"

namespace rt {

// Code run for one placed instance right after its Create (the room's per-instance creation code).
using CreationCode = std::function<void(Instance&)>;
void register_creation_code(const std::string& name, CreationCode code);

struct LayerDef {
    std::string name;
    double depth = 0;
    int background = -1; // sprite drawn at the origin at this layer's depth, -1 for none
};

struct PlacedInstance {
    std::string layer;
    int object = -1;
    double x = 0, y = 0;
    std::string code; // creation code name, empty for none
};

struct RoomDef {
    std::string name;
    int width = 960, height = 512;
    int speed = 60;
    Colour colour = c_black; // cleared to this before drawing
    std::vector<LayerDef> layers;
    std::vector<PlacedInstance> instances; // in creation order
};

// Rooms, in the room order. Loading reads `dir/NAME.room` for every name; a missing or empty file, one
// cut short (every room ends with an `end` line), an unknown object, layer or creation code is an
// error naming the file and line.
bool rooms_load(const std::string& dir, const std::vector<std::string>& names, std::string& error);
bool room_parse(const std::string& text, const std::string& file, RoomDef& out, std::string& error);
void rooms_set(std::vector<RoomDef> defs); // tests build rooms in code
int room_count();
const RoomDef& room_def(int r);

// Room built-ins.
int room();
int room_width();
int room_height();
int room_speed();
int room_last();
bool room_exists(int r);
double mouse_x();
double mouse_y();

// Room changes take effect at the end of the current step; the latest call in a step wins.
void room_goto(int r);
void room_goto_next();
void room_restart();
void game_end();
bool game_end_requested();
// The first room change away from room 0 goes to `r` instead (start-up straight into a room).
void world_redirect_first_change(int r);

// Camera and views: one camera per view; the view maps a room area onto the screen.
int camera_create_view(double x, double y, double w, double h, double angle, int object, double xs, double ys,
                       double xb, double yb);
void room_set_view_enabled(int r, bool on);
void room_set_viewport(int r, int view, bool visible, int x, int y, int w, int h);
void room_set_camera(int r, int view, int camera);
// Camera position of the current room's view 0 (0, 0 when views are off).
double view_x();
double view_y();

// Layers of the current room; ids are fresh on every room entry, so an id from an earlier visit
// names nothing.
int layer_get_id(const std::string& name); // -1 when absent
double layer_get_depth(int layer);
bool layer_exists(int layer);

// Instances.
Instance* instance_create_layer(double x, double y, int layer, int object);
Instance* instance_create_depth(double x, double y, double depth, int object);
template <class T> T* instance_create_layer(double x, double y, int layer) {
    return static_cast<T*>(instance_create_layer(x, y, layer, T::type));
}
template <class T> T* instance_create_depth(double x, double y, double depth) {
    return static_cast<T*>(instance_create_depth(x, y, depth, T::type));
}
void instance_destroy(Instance* inst);   // Destroy, then Clean Up, at once; removed after the step
void instance_destroy(int id_or_object); // every instance of an object, or one instance by id
Instance* find(int id);                  // live instance by id, or null
bool instance_exists(int id_or_object);
int instance_number(int object);
Instance* instance_find(int object, int n); // n-th live instance in creation order, or null
Instance* instance_nearest(double x, double y, int object);
// Collision queries use the calling instance's mask at (x, y); the caller itself never counts.
Instance* instance_place(const Instance& self, double x, double y, int id_or_object);
bool place_meeting(const Instance& self, double x, double y, int id_or_object);
Instance* instance_position(double x, double y, int id_or_object);
// The same queries by scanning every instance: the oracle the broad phase is tested against.
Instance* instance_place_scan(const Instance& self, double x, double y, int id_or_object);
Instance* instance_position_scan(double x, double y, int id_or_object);

// The instance's collision box at its position (or at x, y); false when it has no mask.
struct Box {
    double l, t, r, b;
};
bool instance_bbox(const Instance& inst, Box& out);
bool instance_bbox_at(const Instance& inst, double x, double y, Box& out);

// All live instances of `object` (and its descendants) in creation order, as of the call.
// Instances created during the loop are not visited; destroyed ones are skipped.
void for_each(int id_or_object, const std::function<void(Instance&)>& fn);
// The list of an object and its descendants' instances in creation order, dead ones included until
// the sweep; null when none was ever made. It stays in place while instances come and go.
const std::vector<Instance*>* family_list(int object);
template <class T, class F> void with(F&& fn) {
    const std::vector<Instance*>* list = family_list(T::type);
    if (!list) return;
    for (std::size_t i = 0, n = list->size(); i < n; ++i) {
        Instance* in = (*list)[i];
        if (!in->dead) fn(static_cast<T&>(*in));
    }
}
template <class F> void with(int id_or_object, F&& fn) { for_each(id_or_object, fn); }
// First live instance of T in creation order ("reading a variable through an object"), or null.
Instance* first(int object);
template <class T> T* first() { return static_cast<T*>(first(T::type)); }

// The world and its step.
struct WorldStats {
    long long step = 0; // steps run since start
    int instances = 0;  // live instances
    int created = 0;    // instances created since start
    int cleaned = 0;    // Clean Up events run since start
};
const WorldStats& world_stats();
// Builds the first room (index 0).
void world_start();
// One step: Begin Step, alarms, keys, mouse, Step, motion, Outside Room, End Step, particles, sweep.
void world_step();
// Draw and Draw End (the renderer may be a null one: events still run).
void world_draw();
// Applies a pending room change; returns false once the game has ended.
bool world_finish_step();
// Room End and Clean Up for everything left, then Game End.
void world_shutdown();
// Pause. While paused only instances of types that run while paused (ObjectType) get events:
// everything else stands still, with no steps, alarms, motion, animation, particles or Draw. The
// frame drawn last before the pause is shown dimmed under the running instances' drawing. A request
// takes effect at the end of the step (so that step's frame is the one kept); leaving the room
// ends a pause.
void world_set_paused(bool on);
bool world_paused();
bool world_pause_pending(); // a request this step that changes the state at its end

// Every live instance in creation order (read-only view, for dumps).
std::vector<Instance*> world_instances();

} // namespace rt
