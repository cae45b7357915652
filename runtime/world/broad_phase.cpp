// The per-family grids of the collision queries: a counting sort of the family's boxes into cells.
#include "world/broad_phase.h"

#include "world/mask_box.h"

#include <algorithm>
#include <cmath>

namespace rt {

// Count per cell, prefix sums, then fill; the vectors keep their capacity from build to build.
// Counting into the slot two on lets the fill use the slot one on as its cursor, which ends as the
// next cell's start: no copy of the starts is needed.
void FamilyGrid::build(const std::vector<Instance*>& members, int w, int h, bool one_cell) {
    flat = one_cell;
    cols = flat ? 1 : std::max(1, int(std::ceil(w / kCell)));
    rows = flat ? 1 : std::max(1, int(std::ceil(h / kCell)));
    start.assign(std::size_t(cols * rows + 2), 0);
    extra.clear();
    built_boxes.resize(members.size());
    built_w = w, built_h = h;
    Box b;
    for (std::size_t m = 0; m < members.size(); ++m) {
        Instance* i = members[m];
        if (i->dead || !box_now(*i, b)) {
            built_boxes[m] = {kNone, kNone, kNone, kNone, i};
            continue;
        }
        built_boxes[m] = {b.l, b.t, b.r, b.b, i};
        // Boxes far outside the room land in the edge cells, so they are still found there.
        const int x0 = cell_x(b.l), x1 = cell_x(b.r), y0 = cell_y(b.t), y1 = cell_y(b.b);
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx) ++start[std::size_t(cy * cols + cx + 2)];
    }
    for (std::size_t c = 2; c < start.size(); ++c) start[c] += start[c - 1];
    items.resize(std::size_t(start[start.size() - 1]));
    for (const Entry& e : built_boxes) {
        if (std::isnan(e.l)) continue;
        const int x0 = cell_x(e.l), x1 = cell_x(e.r), y0 = cell_y(e.t), y1 = cell_y(e.b);
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx)
                items[std::size_t(start[std::size_t(cy * cols + cx + 1)]++)] = e;
    }
}

bool FamilyGrid::still_matches(const std::vector<Instance*>& members, int w, int h) const {
    if (!reusable || w != built_w || h != built_h || members.size() != built_boxes.size()) return false;
    Box b;
    for (std::size_t m = 0; m < members.size(); ++m) {
        Instance* i = members[m];
        const Entry& e = built_boxes[m];
        if (i != e.in) return false;
        // One that died since keeps its entry: every query passes over the dead.
        if (i->dead) continue;
        const bool has = box_now(*i, b);
        if (std::isnan(e.l)) {
            if (has) return false;
        } else if (!has || b.l != e.l || b.t != e.t || b.r != e.r || b.b != e.b) {
            return false;
        }
    }
    return true;
}

const FamilyGrid* BroadPhase::family(int object, const std::vector<Instance*>& members, long long phase,
                                     int w, int h) {
    if (grids.size() <= std::size_t(object)) grids.resize(std::size_t(object) + 1);
    auto& g = grids[std::size_t(object)];
    if (!g) g = std::make_unique<FamilyGrid>();
    if (g->phase == phase) return g.get();
    const bool small = members.size() <= kScanFamilyMax;
    if (small) {
        if (g->asked_phase != phase) g->asked_phase = phase, g->asked = 0;
        if (++g->asked <= kScanQueriesBeforeList) return nullptr;
    }
    if (g->still_matches(members, w, h)) {
        g->phase = phase;
        return g.get();
    }
    g->build(members, w, h, small);
    g->phase = phase;
    g->reusable = true;
    return g.get();
}

void BroadPhase::joined(Instance* in, long long phase) {
    for (int a = in->object_index; a >= 0; a = objects().type(a).parent)
        if (FamilyGrid* g = grid_of(a); g && g->phase == phase) g->extra.push_back(in);
}

void BroadPhase::invalidate() {
    for (auto& g : grids)
        if (g) g->forget();
}

void BroadPhase::removed(const Instance& gone) {
    for (int a = gone.object_index; a >= 0; a = objects().type(a).parent)
        if (FamilyGrid* g = grid_of(a)) g->forget();
}

} // namespace rt
