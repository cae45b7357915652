// The collision queries' broad phase: one grid per object family that is asked about, built over
// that family's boxes only when the family is large, and only at the first query of an event phase.
#pragma once

#include <memory>
#include <vector>

#include "world.h"

namespace rt {

// A uniform grid over the room holding the boxes of one family's instances. Each entry keeps the box
// the instance had when the grid was built; a query widens its area by kMove so that an instance
// that moved that far since is still found, and the exact test always uses current boxes.
struct FamilyGrid {
    static constexpr double kCell = 48;
    // How far an instance may move within one event phase and still be found by the grid.
    static constexpr double kMove = 32;
    struct Entry {
        double l, t, r, b;
        Instance* in;
    };
    long long phase = -1; // the event phase it was built in; -1 when stale
    int cols = 0, rows = 0;
    // Cell c holds items[start[c] .. start[c + 1]): one flat array, rebuilt without allocating.
    std::vector<int> start;
    std::vector<Entry> items;
    std::vector<Instance*> extra; // joined the family since the build, checked by every query
    std::vector<int> spans;       // build scratch: per boxed instance its cell range
    std::vector<Entry> boxed;     // build scratch: the instances that have a box
    std::vector<int> cursor;      // build scratch: next free slot per cell

    void build(const std::vector<Instance*>& members, int w, int h);
    int cell_x(double x) const;
    int cell_y(double y) const;
    // Calls fn(instance) for every member whose box at the build, widened by kMove, meets the area,
    // and for every member that joined since; an instance may be offered more than once.
    template <class F> void visit(double l, double t, double r, double b, F&& fn) const {
        l -= kMove, t -= kMove, r += kMove, b += kMove;
        const int x0 = cell_x(l), x1 = cell_x(r), y1 = cell_y(b);
        for (int cy = cell_y(t); cy <= y1; ++cy) {
            const int row = cy * cols;
            for (int k = start[std::size_t(row + x0)], e = start[std::size_t(row + x1 + 1)]; k < e; ++k) {
                const Entry& en = items[std::size_t(k)];
                if (en.l <= r && l <= en.r && en.t <= b && t <= en.b) fn(en.in);
            }
        }
        for (Instance* in : extra) fn(in);
    }
};

// Families no larger than this are scanned in creation order instead: the scan is exact and, for
// the few dozen instances of a farm by day or night, cheaper than any grid.
constexpr std::size_t kScanFamilyMax = 48;

struct BroadPhase {
    std::vector<std::unique_ptr<FamilyGrid>> grids; // per object type, made at its first use
    // The grid of a large family as of the current phase (built now if it is stale).
    const FamilyGrid& family(int object, const std::vector<Instance*>& members, long long phase, int w,
                             int h);
    // A new instance joins the grids of its families that were built in this phase.
    void joined(Instance* in, long long phase);
    // After a sweep or a room change the grids' pointers may be stale.
    void invalidate();
};

} // namespace rt
