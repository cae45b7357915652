// The draw list worked band by band: each band keeps the draws touching it, in the order they were
// made, and goes through them alone; the bands are shared out among the band threads.
#include <algorithm>
#include <chrono>
#include <new>
#include <vector>

#include "base/band_pool.h"
#include "draw/compositor_list.h"

namespace rt::comp {

DrawList& list() {
    static DrawList l;
    return l;
}

namespace {

// Small lists are not worth waking threads for, and each thread woken should have about this much
// work or more.
constexpr long long kThreadedWork = 200000, kWorkPerThread = 500000;

// Works every draw of band b.
void work_band(const Composing& j, int b) {
    const int y0 = b * kBandRows, y1 = std::min(j.canvas.h, y0 + kBandRows);
    const int* mine = j.band_draws + std::size_t(b) * kDrawsMax;
    for (int k = 0, n = j.band_made[std::size_t(b)]; k < n; ++k) {
        const Draw& d = j.draws[std::size_t(mine[k])];
        work_draw(j.canvas, d, std::max(y0, d.y0), std::min(y1, d.y1));
    }
}

// Forgets the list's draws. Their turned parts and tables stay until the room is next taken, as
// the band threads may still be reading them.
void forget_draws(DrawList& l) {
    l.made = 0;
    ++l.tables_gen;
    l.pixels = 0;
    std::fill(l.band_made.begin(), l.band_made.end(), 0);
    std::fill(l.band_work.begin(), l.band_work.end(), 0);
}

// Lets the list's ready texels go: a new list begins for the kept copies' bookkeeping, and takes
// the texels' memory of the list before the last.
void forget_texels(DrawList& l) {
    ++l.gen;
    if (composing_list(l.gen - 2)) finish_composing();
    l.ready().reset();
    l.later().reset();
}

// A new list for canvas `c`, in the room the band threads are not finishing.
void begin_list(DrawList& l, const Canvas& c) {
    std::swap(l.room, l.spare[std::size_t(l.next_spare)]);
    l.next_spare ^= 1;
    if (l.composing.on && l.composing.draws == l.room.draws()) finish_composing();
    l.room.let_go_parts();
    l.canvas = c;
    l.bands = (c.h + kBandRows - 1) / kBandRows;
    if (l.room.bands_room < l.bands) {
        l.room.band_draws = make_unique_for_overwrite<int[]>(std::size_t(l.bands) * kDrawsMax);
        l.room.bands_room = l.bands;
    }
    l.band_made.assign(std::size_t(l.bands), 0);
    l.band_work.assign(std::size_t(l.bands), 0);
}

bool same_canvas(const Canvas& a, const Canvas& b) {
    return a.px == b.px && a.pitch == b.pitch && a.h == b.h;
}

} // namespace

void finish_composing() {
    DrawList& l = list();
    if (!l.composing.on) return;
    bands_finish();
    l.composing.on = false;
}

bool composing_list(std::uint64_t gen) {
    const Composing& j = list().composing;
    return j.on && j.gen == gen;
}

void flush_list(bool wait) {
    DrawList& l = list();
    finish_composing();
    if (l.made == 0) return;
    Composing& j = l.composing;
    j.draws = l.room.draws(), j.band_draws = l.room.band_draws.get(), j.band_made = l.band_made;
    j.canvas = l.canvas, j.bands = l.bands, j.gen = l.gen;
    if (l.pixels < kThreadedWork || bands_threads() == 1) {
        for (int b = 0; b < l.bands; ++b) work_band(j, b);
    } else {
        // The busiest bands go first, so the threads finish together: busiest as they took last
        // time on this canvas, which tells far better than counting pixels how long turned,
        // scaled and added light take; by pixels for a canvas not timed yet.
        // (Frames drawn in turn in two canvases of one size take alike.)
        const bool timed = l.took_for.w == l.canvas.w && l.took_for.h == l.canvas.h &&
                           l.band_took.size() == std::size_t(l.bands);
        const std::vector<long long>& busy = timed ? l.band_took : l.band_work;
        std::vector<int>& order = l.band_order;
        order.resize(std::size_t(l.bands));
        for (int b = 0; b < l.bands; ++b) order[std::size_t(b)] = b;
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return busy[std::size_t(a)] > busy[std::size_t(b)]; });
        l.band_took.resize(std::size_t(l.bands));
        const int threads = int(std::min<long long>(bands_threads(), 1 + l.pixels / kWorkPerThread));
        auto work = [&l](int i) {
            const int b = l.band_order[std::size_t(i)];
            const auto t0 = std::chrono::steady_clock::now();
            work_band(l.composing, b);
            l.band_took[std::size_t(b)] =
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0)
                    .count();
        };
        l.took_for = l.canvas;
        if (wait) {
            bands_run(l.bands, work, threads);
        } else {
            j.on = true;
            bands_start(l.bands, work, threads);
        }
    }
    forget_draws(l);
    forget_texels(l);
}

void list_for(const Canvas& c) {
    DrawList& l = list();
    if (l.made != 0 && (!same_canvas(l.canvas, c) || l.made >= kDrawsMax)) flush_list();
}

Draw& add_draw(const Canvas& c, Kind kind, int y0, int y1, long long pixels) {
    DrawList& l = list();
    list_for(c);
    if (l.made == 0) begin_list(l, c);
    l.pixels += pixels;
    const int at = int(l.made);
    const long long per_row = pixels / std::max(1, y1 - y0) + 1;
    for (int b = y0 / kBandRows; b * kBandRows < y1; ++b) {
        l.room.band_draws[std::size_t(b) * kDrawsMax + std::size_t(l.band_made[std::size_t(b)]++)] = at;
        l.band_work[std::size_t(b)] +=
            per_row * (std::min(y1, (b + 1) * kBandRows) - std::max(y0, b * kBandRows));
    }
    Draw& d = *::new (l.room.draw_room.get() + l.made++ * sizeof(Draw)) Draw;
    d.kind = kind, d.y0 = y0, d.y1 = y1;
    return d;
}

void drop_waiting(const Canvas& c, bool texels_too) {
    DrawList& l = list();
    if (l.made == 0 || !same_canvas(l.canvas, c)) return;
    forget_draws(l);
    l.room.let_go_parts();
    if (texels_too) forget_texels(l);
}

} // namespace rt::comp
