// The per-family grids of the collision queries: a counting sort of the family's boxes into cells.
#include "broad_phase.h"

#include <algorithm>
#include <cmath>

namespace rt {

int FamilyGrid::cell_x(double x) const { return std::clamp(int(std::floor(x / kCell)), 0, cols - 1); }
int FamilyGrid::cell_y(double y) const { return std::clamp(int(std::floor(y / kCell)), 0, rows - 1); }

// Count per cell, prefix sums, then fill; the vectors keep their capacity from build to build.
void FamilyGrid::build(const std::vector<Instance*>& members, int w, int h) {
    cols = std::max(1, int(std::ceil(w / kCell)));
    rows = std::max(1, int(std::ceil(h / kCell)));
    start.assign(std::size_t(cols * rows + 1), 0);
    extra.clear();
    spans.clear();
    boxed.clear();
    Box b;
    for (Instance* i : members) {
        if (i->dead || !instance_bbox(*i, b)) continue;
        // Boxes far outside the room land in the edge cells, so they are still found there.
        int x0 = cell_x(b.l), x1 = cell_x(b.r), y0 = cell_y(b.t), y1 = cell_y(b.b);
        boxed.push_back({b.l, b.t, b.r, b.b, i});
        spans.insert(spans.end(), {x0, x1, y0, y1});
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx) ++start[std::size_t(cy * cols + cx + 1)];
    }
    for (std::size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
    items.resize(std::size_t(start.back()));
    cursor.assign(start.begin(), start.end() - 1);
    for (std::size_t k = 0; k < boxed.size(); ++k) {
        const int* sp = &spans[k * 4];
        for (int cy = sp[2]; cy <= sp[3]; ++cy)
            for (int cx = sp[0]; cx <= sp[1]; ++cx)
                items[std::size_t(cursor[std::size_t(cy * cols + cx)]++)] = boxed[k];
    }
}

const FamilyGrid& BroadPhase::family(int object, const std::vector<Instance*>& members, long long phase,
                                     int w, int h) {
    if (grids.size() <= std::size_t(object)) grids.resize(std::size_t(object) + 1);
    auto& g = grids[std::size_t(object)];
    if (!g) g = std::make_unique<FamilyGrid>();
    if (g->phase != phase) {
        g->build(members, w, h);
        g->phase = phase;
    }
    return *g;
}

void BroadPhase::joined(Instance* in, long long phase) {
    for (int a = in->object_index; a >= 0; a = objects().type(a).parent)
        if (std::size_t(a) < grids.size() && grids[std::size_t(a)] && grids[std::size_t(a)]->phase == phase)
            grids[std::size_t(a)]->extra.push_back(in);
}

void BroadPhase::invalidate() {
    for (auto& g : grids)
        if (g) g->phase = -1;
}

} // namespace rt
