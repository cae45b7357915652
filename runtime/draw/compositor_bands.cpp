// The draw list worked band by band: each band keeps the draws touching it, in the order they were
// made, and goes through them alone; the bands are shared out among the band threads.
#include <algorithm>
#include <chrono>
#include <new>
#include <vector>

#include "base/band_pool.h"
#include "draw/compositor_list.h"

namespace rt::comp {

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

} // namespace rt::comp
