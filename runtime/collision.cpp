// Collision boxes and the queries over them: a uniform grid narrows the candidates, then every
// candidate is tested exactly against its current box. The scanning versions are the oracle.
#include <algorithm>
#include <cmath>

#include "sprite.h"
#include "world_internal.h"

namespace rt {

bool instance_bbox_at(const Instance& in, double x, double y, Box& out) {
    const Sprite* sp = sprite_ptr(in.mask_index >= 0 ? in.mask_index : in.sprite_index);
    if (!sp || !sp->has_mask) return false;
    const Sprite& s = *sp;
    // Corners relative to the origin, scaled; mirrored scales swap the edges.
    double l = in.image_xscale * (s.mask_l - s.xorigin);
    double r = l + in.image_xscale * (s.mask_r + 1 - s.mask_l);
    double t = in.image_yscale * (s.mask_t - s.yorigin);
    double b = t + in.image_yscale * (s.mask_b + 1 - s.mask_t);
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    if (in.image_angle != 0) {
        // A turned box is tested as the axis-aligned box of its four corners (turned about the origin).
        double a = in.image_angle * M_PI / 180.0, c = std::cos(a), sn = std::sin(a);
        double xs[4] = {l, r, r, l}, ys[4] = {t, t, b, b};
        double nl = 1e300, nr = -1e300, nt = 1e300, nb = -1e300;
        for (int k = 0; k < 4; ++k) {
            double rx = xs[k] * c + ys[k] * sn; // counter-clockwise on a y-down screen
            double ry = -xs[k] * sn + ys[k] * c;
            nl = std::min(nl, rx), nr = std::max(nr, rx), nt = std::min(nt, ry), nb = std::max(nb, ry);
        }
        l = nl, r = nr, t = nt, b = nb;
    }
    out = {x + l, y + t, x + r, y + b};
    return true;
}

bool instance_bbox(const Instance& in, Box& out) { return instance_bbox_at(in, in.x, in.y, out); }

static bool overlap(const Box& a, const Box& b) { return a.l < b.r && b.l < a.r && a.t < b.b && b.t < a.b; }
static bool contains(const Box& b, double x, double y) { return x >= b.l && x < b.r && y >= b.t && y < b.b; }

static bool matches(const Instance& in, int id_or_object) {
    if (in.dead) return false;
    if (id_or_object >= kFirstInstanceId) return in.id == id_or_object;
    if (id_or_object == all) return true;
    return in.is(id_or_object);
}

// ---- grid --------------------------------------------------------------------------------------

int SpatialGrid::cell_x(double x) const { return std::clamp(int(std::floor(x / kCell)), 0, cols - 1); }
int SpatialGrid::cell_y(double y) const { return std::clamp(int(std::floor(y / kCell)), 0, rows - 1); }

// Counting sort of the boxes into their cells: count, prefix sums, then fill.
void SpatialGrid::build(const std::vector<std::unique_ptr<Instance>>& instances, int w, int h) {
    cols = std::max(1, int(std::ceil(w / kCell)));
    rows = std::max(1, int(std::ceil(h / kCell)));
    start.assign(std::size_t(cols * rows + 1), 0);
    extra.clear();
    spans.clear();
    boxed.clear();
    Box b;
    for (const auto& i : instances) {
        if (i->dead || !instance_bbox(*i, b)) continue;
        // Boxes far outside the room land in the edge cells, so they are still found there.
        int x0 = cell_x(b.l), x1 = cell_x(b.r), y0 = cell_y(b.t), y1 = cell_y(b.b);
        boxed.push_back({b.l, b.t, b.r, b.b, i.get(), i->object_index});
        spans.insert(spans.end(), {x0, x1, y0, y1});
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx) ++start[std::size_t(cy * cols + cx + 1)];
    }
    for (std::size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
    items.resize(std::size_t(start.back()));
    std::vector<int> cursor(start.begin(), start.end() - 1);
    for (std::size_t k = 0; k < boxed.size(); ++k) {
        const int* sp = &spans[k * 4];
        for (int cy = sp[2]; cy <= sp[3]; ++cy)
            for (int cx = sp[0]; cx <= sp[1]; ++cx)
                items[std::size_t(cursor[std::size_t(cy * cols + cx)]++)] = boxed[k];
    }
}

// Calls fn for every instance whose box at the rebuild, widened by kMove for movement since,
// meets the area; and for every instance created since the rebuild.
template <class F> void SpatialGrid::visit(double l, double t, double r, double b, F&& fn) const {
    for (int cy = cell_y(t - kMove); cy <= cell_y(b + kMove); ++cy)
        for (int cx = cell_x(l - kMove); cx <= cell_x(r + kMove); ++cx) {
            int c = cy * cols + cx;
            for (int k = start[std::size_t(c)]; k < start[std::size_t(c) + 1]; ++k) {
                const Entry& e = items[std::size_t(k)];
                if (e.l - kMove <= r && l <= e.r + kMove && e.t - kMove <= b && t <= e.b + kMove)
                    fn(e.in, e.object);
            }
        }
    for (Instance* in : extra) fn(in, in->object_index);
}

static SpatialGrid& current_grid() {
    World& w = world();
    if (w.grid_phase != w.phase) {
        w.grid.build(w.instances, room_width(), room_height());
        w.grid_phase = w.phase;
    }
    return w.grid;
}

void grid_insert(Instance* in) {
    World& w = world();
    if (w.grid_phase == w.phase) w.grid.insert(in);
}

// ---- queries -----------------------------------------------------------------------------------

// The first match in creation order (lowest id), as the scanning oracle finds it.
template <class Test> static Instance* grid_first(const Box& area, int id_or_object, Test&& test) {
    if (id_or_object >= kFirstInstanceId) {
        Instance* in = find(id_or_object);
        return (in && test(*in)) ? in : nullptr;
    }
    Instance* best = nullptr;
    if (id_or_object != all && (id_or_object < 0 || id_or_object >= objects().count())) return nullptr;
    // Nothing of that object alive (no shots by day, no puddles...): no need to look.
    if (id_or_object != all && instance_number(id_or_object) == 0) return nullptr;
    const std::uint8_t* family = id_or_object == all ? nullptr : objects().family(id_or_object);
    current_grid().visit(area.l, area.t, area.r, area.b, [&](Instance* in, int object) {
        if (family && !family[object]) return;
        if ((!best || in->id < best->id) && matches(*in, id_or_object) && test(*in)) best = in;
    });
    return best;
}

Instance* instance_place(const Instance& self, double x, double y, int id_or_object) {
    Box me;
    if (!instance_bbox_at(self, x, y, me)) return nullptr;
    return grid_first(me, id_or_object, [&](const Instance& o) {
        Box ob;
        return &o != &self && instance_bbox(o, ob) && overlap(me, ob);
    });
}

bool place_meeting(const Instance& self, double x, double y, int id_or_object) {
    return instance_place(self, x, y, id_or_object) != nullptr;
}

Instance* instance_position(double x, double y, int id_or_object) {
    return grid_first(Box{x, y, x, y}, id_or_object, [&](const Instance& o) {
        Box ob;
        return instance_bbox(o, ob) && contains(ob, x, y);
    });
}

Instance* instance_place_scan(const Instance& self, double x, double y, int id_or_object) {
    Box me, ob;
    if (!instance_bbox_at(self, x, y, me)) return nullptr;
    for (auto& i : world().instances)
        if (i.get() != &self && matches(*i, id_or_object) && instance_bbox(*i, ob) && overlap(me, ob))
            return i.get();
    return nullptr;
}

Instance* instance_position_scan(double x, double y, int id_or_object) {
    Box ob;
    for (auto& i : world().instances)
        if (matches(*i, id_or_object) && instance_bbox(*i, ob) && contains(ob, x, y)) return i.get();
    return nullptr;
}

} // namespace rt
