// The world's private state, shared by the world, its rooms and its collision queries.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "world.h"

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

// Uniform grid over the room indexing instance boxes for the collision queries. It is rebuilt
// lazily at the first query of each event phase; instances created meanwhile are added at once.
// Queries widen their search by kMove, so an instance that moved that far since the rebuild is still
// found; the exact test always uses current positions.
struct SpatialGrid {
    static constexpr double kCell = 64;
    // How far an instance may move within one event phase and still be found by the grid.
    static constexpr double kMove = 32;
    int cols = 0, rows = 0;
    // Cell c holds items[start[c] .. start[c + 1]): one flat array, rebuilt without allocating.
    std::vector<int> start;
    // Each entry keeps the box and type it had at the rebuild, so most candidates are turned away
    // without touching the instance itself.
    struct Entry {
        double l, t, r, b;
        Instance* in;
        int object;
    };
    std::vector<Entry> items;
    std::vector<Instance*> extra; // created since the last rebuild, checked by every query
    std::vector<int> spans;       // rebuild scratch: per boxed instance its cell range
    std::vector<Entry> boxed;     // rebuild scratch: the instances that have a box
    void build(const std::vector<std::unique_ptr<Instance>>& instances, int w, int h);
    void insert(Instance* in) { extra.push_back(in); }
    template <class F> void visit(double l, double t, double r, double b, F&& fn) const;
    int cell_x(double x) const;
    int cell_y(double y) const;
};

struct World {
    std::vector<RoomDef> rooms;
    std::vector<RoomViews> views;
    std::vector<Camera> cameras;
    int current = -1;
    std::vector<Layer> layers;
    int next_layer_id = 1;

    std::vector<std::unique_ptr<Instance>> instances; // creation order; dead ones until the sweep
    std::unordered_map<int, Instance*> by_id;
    std::vector<std::vector<Instance*>> by_type; // per type, its instances and its descendants'
    std::vector<int> live_count;                 // per type, live instances including descendants
    int live_total = 0;                          // every live instance
    int next_id = kFirstInstanceId;
    bool any_dead = false;

    int pending_room = -1;
    int redirect = -1;
    bool end_requested = false;
    bool paused = false;     // only the types that run while paused get events
    int pause_request = -1;  // 1 pause, 0 resume, -1 none: applied at the end of the step
    WorldStats stats;
    std::unordered_map<std::string, CreationCode> codes;

    SpatialGrid grid;
    long long phase = 0;       // bumped at every event phase
    long long grid_phase = -1; // phase the grid was built in, -1 when stale
};

World& world();
void grid_insert(Instance* in);
// The step and the frame while the world is paused (world_pause.cpp).
void world_paused_step();
void world_paused_draw();
void warn_once(const std::string& what); // one warning line per distinct message

} // namespace rt
