// The collision queries' broad phase: per object family that is asked about, its boxes as of the
// first query of an event phase: in one list for a small family, sorted into grid cells for a large
// one, and kept from phase to phase while no member moves.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "world/world.h"

namespace rt {

// A uniform grid over the room holding the boxes of one family's instances (a single cell, in
// creation order, for a small family). Each entry keeps the box the instance had when the grid was
// built; a query widens its area by kMove so that an instance that moved that far since is still
// found, and the exact test always uses current boxes.
struct FamilyGrid {
    static constexpr double kCell = 96;
    // How far an instance may move within one event phase and still be found by the grid.
    static constexpr double kMove = 32;
    struct Entry {
        double l, t, r, b;
        Instance* in;
    };
    long long phase = -1;       // the event phase it was last built or checked in
    bool reusable = false;      // false after a sweep or a room change: the next use builds it anew
    bool flat = false;          // one cell holding the family in creation order
    long long asked_phase = -1; // the phase `asked` counts the queries of
    int asked = 0;
    int cols = 0, rows = 0;
    // Cell c holds items[start[c] .. start[c + 1]): one flat array, rebuilt without allocating.
    std::vector<int> start;
    std::vector<Entry> items;
    std::vector<Instance*> extra; // joined the family since the build, checked by every query
    // The family as it was at the build, member by member, with each one's box (kNone edges for a
    // dead one or one without a mask), so that a later phase can keep the grid when nothing in it
    // moved, as plants and crates don't.
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    std::vector<Entry> built_boxes;
    int built_w = 0, built_h = 0;

    void build(const std::vector<Instance*>& members, int w, int h, bool one_cell);
    // Marks it stale: its next use builds it anew.
    void forget() { phase = -1, reusable = false; }
    // Whether the grid still holds exactly these members with their current boxes.
    bool still_matches(const std::vector<Instance*>& members, int w, int h) const;
    // The cell holding v, the edge cells for anything beyond them; by a product and a truncation
    // rather than a division and a floor, the same way for the build and for every query.
    static int cell_of(double v, int n) {
        return int(std::min(double(n - 1), std::max(0.0, v * (1 / kCell))));
    }
    int cell_x(double x) const { return cell_of(x, cols); }
    int cell_y(double y) const { return cell_of(y, rows); }
    // Calls fn(instance) for every member but `skip` whose box at the build, widened by kMove, meets
    // the area, and for every member that joined since; an instance may be offered more than once.
    // The box tests of a row are gathered without a branch per entry, as in a large crowd their
    // outcomes follow no pattern the processor could learn; the gathered ones are offered after.
    template <class F>
    void visit(double l, double t, double r, double b, const Instance* skip, F&& fn) const {
        l -= kMove, t -= kMove, r += kMove, b += kMove;
        const int x0 = cell_x(l), x1 = cell_x(r), y0 = cell_y(t), y1 = cell_y(b);
        // Every row's first entries are asked for at once, so their trips to memory overlap.
        for (int cy = y0; cy <= y1; ++cy)
            __builtin_prefetch(items.data() + start[std::size_t(cy * cols + x0)]);
        constexpr int kBatch = 32;
        Instance* found[kBatch];
        int n = 0;
        const void* ahead = items.data(); // nothing to fetch yet: a line at hand
        for (int cy = y0; cy <= y1; ++cy) {
            const int row = cy * cols;
            const Entry* en = items.data() + start[std::size_t(row + x0)];
            const Entry* const end = items.data() + start[std::size_t(row + x1 + 1)];
            for (; en < end; ++en) {
                found[n] = en->in;
                const bool ok = (en->l <= r) & (l <= en->r) & (en->t <= b) & (t <= en->b) & (en->in != skip);
                n += ok;
                // The instance to be tested next is fetched while the rest of the rows are read.
                ahead = ok ? static_cast<const void*>(en->in) : ahead;
                __builtin_prefetch(ahead);
                if (n == kBatch) {
                    for (Instance* in : found) fn(in);
                    n = 0;
                }
            }
        }
        for (int k = 0; k < n; ++k) fn(found[k]);
        for (Instance* in : extra) fn(in);
    }
    // For a flat grid: the first member in creation order whose box at the build, widened by kMove,
    // meets the area and that passes `test`; members that joined since come last, as they are newest.
    template <class F> Instance* first_in_order(double l, double t, double r, double b, F&& test) const {
        l -= kMove, t -= kMove, r += kMove, b += kMove;
        for (const Entry& en : items)
            if (en.l <= r && l <= en.r && en.t <= b && t <= en.b && test(en.in)) return en.in;
        for (Instance* in : extra)
            if (test(in)) return in;
        return nullptr;
    }
};

// Families no larger than this keep one flat list: for the few dozen instances of a farm by day or
// night a scan of their boxes is cheaper than any grid. And until such a family has been asked about
// this many times in a phase, its members are scanned as they are, which costs less than a list
// made for one or two queries.
constexpr std::size_t kScanFamilyMax = 48;
constexpr int kScanQueriesBeforeList = 1;

struct BroadPhase {
    std::vector<std::unique_ptr<FamilyGrid>> grids; // per object type, made at its first use
    // The family's grid as of the current phase (built now if it is stale), or null when scanning
    // the members directly is cheaper: a small family asked only a few times so far in this phase.
    const FamilyGrid* family(int object, const std::vector<Instance*>& members, long long phase, int w,
                             int h);
    // A new instance joins the grids of its families that were built in this phase.
    void joined(Instance* in, long long phase);
    // After a room change the grids' pointers may be stale.
    void invalidate();
    // After a sweep removed `gone`: the grids of its families may hold its pointer, which a new
    // instance may be given; the other families' grids hold only live instances.
    void removed(const Instance& gone);

  private:
    // Type t's grid, if it has one.
    FamilyGrid* grid_of(int t) const {
        return std::size_t(t) < grids.size() ? grids[std::size_t(t)].get() : nullptr;
    }
};

} // namespace rt
