// Software compositing onto ARGB8888 canvases. Each draw is checked and prepared when it is made
// (its source texels, sampling tables and turned extent) and kept in a list; the list is then worked
// band by band of canvas rows, on a few threads, every band taking the draws in the order they were
// made. A band stays in the processor's nearer caches while all its draws pass over it, and every
// pixel meets the same draws in the same order as when drawn one by one, so the picture is exactly
// that. Nothing is done for what cannot change a pixel: texels of alpha 0, fully clear runs, light
// added to pixels already full, and the parts of a draw off the canvas.
#include "compositor.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "band_pool.h"
#include "compositor_list.h"

namespace rt {
namespace comp {

using kernel::blend;
using kernel::ready_run;

// A run of texels gathered from the source, one per thread, reused between draws.
std::uint32_t* scratch(std::size_t n) {
    thread_local std::vector<std::uint32_t> buf;
    if (buf.size() < n) buf.resize(n);
    return buf.data();
}

DrawList& list() {
    static DrawList l;
    return l;
}

namespace {

void work_band(int y0, int y1);

void forget_draws(DrawList& l) {
    l.draws.clear();
    l.tables.clear();
    l.pixels = 0;
    std::fill(l.band_work.begin(), l.band_work.end(), 0);
}

} // namespace

void flush_list() {
    DrawList& l = list();
    if (l.draws.empty()) return;
    const int h = l.canvas.h;
    const int bands = (h + kBandRows - 1) / kBandRows;
    auto band = [&](int b) { work_band(b * kBandRows, std::min(h, (b + 1) * kBandRows)); };
    // Small lists are not worth waking threads for.
    if (l.pixels < 200000 || bands_threads() == 1) {
        for (int b = 0; b < bands; ++b) band(b);
    } else {
        // The busiest bands go first, so the threads finish together.
        std::vector<int>& order = l.band_order;
        order.resize(std::size_t(bands));
        for (int b = 0; b < bands; ++b) order[std::size_t(b)] = b;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return l.band_work[std::size_t(a)] > l.band_work[std::size_t(b)];
        });
        bands_run(bands, [&](int i) { band(order[std::size_t(i)]); });
    }
    forget_draws(l);
    l.ready.reset();
    ++l.gen;
}

constexpr std::size_t kDrawsMax = 16384;

// Starts a draw on canvas `c`.
Draw& add_draw(const Canvas& c, Kind kind, int y0, int y1, long long pixels) {
    DrawList& l = list();
    // A list for another canvas is finished first, and so is a very long one.
    if (!l.draws.empty() && (l.canvas.px != c.px || l.canvas.pitch != c.pitch || l.canvas.h != c.h ||
                             l.draws.size() >= kDrawsMax))
        flush_list();
    l.canvas = c;
    l.pixels += pixels;
    l.band_work.resize(std::size_t((c.h + kBandRows - 1) / kBandRows));
    const long long per_row = pixels / std::max(1, y1 - y0) + 1;
    for (int b = y0 / kBandRows; b * kBandRows < y1; ++b)
        l.band_work[std::size_t(b)] +=
            per_row * (std::min(y1, (b + 1) * kBandRows) - std::max(y0, b * kBandRows));
    Draw& d = l.draws.emplace_back();
    d.kind = kind, d.y0 = y0, d.y1 = y1;
    return d;
}

std::size_t add_table(const std::vector<int>& t) {
    auto& store = list().tables;
    const std::size_t at = store.size();
    store.insert(store.end(), t.begin(), t.end());
    return at;
}

// Which source column (or row) each pixel of a box `n` wide samples: nearest-neighbour with SDL's
// fixed-point stepping from the middle of the first pixel, mirrored inside the box when flipped.
void sample_map(std::vector<int>& map, int from, int src_n, int n, bool flip) {
    map.resize(std::size_t(n));
    if (n == src_n) {
        // Unscaled: one texel a pixel, in order or mirrored.
        for (int i = 0; i < n; ++i) map[std::size_t(i)] = from + (flip ? n - 1 - i : i);
        return;
    }
    const std::uint64_t inc = (std::uint64_t(src_n) << 16) / std::uint64_t(n);
    for (int i = 0; i < n; ++i) {
        int k = flip ? n - 1 - i : i;
        map[std::size_t(i)] = from + int((inc / 2 + std::uint64_t(k) * inc) >> 16);
    }
}

namespace {

// --- Working a band -------------------------------------------------------------------------

void work_fill(const Canvas& c, const Draw& d, int y0, int y1) {
    const int n = d.x1 - d.x0;
    std::uint32_t* buf = scratch(std::size_t(n));
    std::fill_n(buf, n, d.texel);
    for (int y = y0; y < y1; ++y) blend(c.row(y) + d.x0, buf, n, d.p.add);
}

void work_line(const Canvas& c, const Draw& d, int y0, int y1) {
    // Bresenham, both ends included.
    int x1 = d.lx1, yy = d.ly1;
    const int x2 = d.lx2, y2 = d.ly2;
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - yy), sx = x1 < x2 ? 1 : -1, sy = yy < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        if (x1 >= 0 && yy >= y0 && x1 < c.w && yy < y1) blend(c.row(yy) + x1, &d.texel, 1, d.p.add);
        if (x1 == x2 && yy == y2) break;
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, x1 += sx;
        if (e2 <= dx) err += dx, yy += sy;
    }
}

void work_blit(const Canvas& c, const Draw& d, int y0, int y1) {
    const DrawList& l = list();
    const int n = d.x1 - d.x0;
    const bool straight_rows = d.rows == kStraight;
    const int* rows = straight_rows ? nullptr : l.tables.data() + d.rows;
    const Source& s = d.s;
    auto src_row = [&](int y) { return straight_rows ? s.y0 + (y - d.at_y) : rows[y - d.at_y]; };
    std::uint32_t* buf = scratch(std::size_t(n));
    if (d.cols == kStraight) {
        // Unscaled columns: each canvas row takes a straight run of source texels.
        for (int y = y0; y < y1; ++y) {
            const std::uint32_t* run =
                s.px + std::size_t(src_row(y)) * std::size_t(s.stride) + s.x0 + (d.x0 - d.at_x);
            if (s.ready) {
                blend(c.row(y) + d.x0, run, n, d.p.add);
            } else {
                std::memcpy(buf, run, std::size_t(n) * 4);
                blend_run(c.row(y) + d.x0, buf, n, s, d.p);
            }
        }
        return;
    }
    const int* col = l.tables.data() + d.cols + (d.x0 - d.at_x);
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* row = s.px + std::size_t(src_row(y)) * std::size_t(s.stride);
        for (int i = 0; i < n; ++i) buf[i] = row[col[i]];
        blend_run(c.row(y) + d.x0, buf, n, s, d.p);
    }
}

void work_band(int y0, int y1) {
    const DrawList& l = list();
    for (const Draw& d : l.draws) {
        if (d.y1 <= y0 || d.y0 >= y1) continue;
        const int a = std::max(y0, d.y0), b = std::min(y1, d.y1);
        switch (d.kind) {
        case Kind::Fill:
            work_fill(l.canvas, d, a, b);
            break;
        case Kind::Blit:
            work_blit(l.canvas, d, a, b);
            break;
        case Kind::Turned:
            work_turned(l.canvas, d, a, b);
            break;
        case Kind::Line:
            work_line(l.canvas, d, a, b);
            break;
        }
    }
}

// Flat colour is a run of opaque texels of that colour drawn at the paint's alpha.
std::uint32_t flat_texel(Paint p) {
    std::uint32_t texel = argb(p.r, p.g, p.b, 255);
    ready_run(&texel, 1, Paint{255, 255, 255, p.a, p.add});
    return texel;
}

// Forgets the draws waiting for canvas `c`, which something opaque is about to cover; their ready
// texels may go too unless the covering draw reads some.
void drop_waiting(const Canvas& c, bool texels_too) {
    DrawList& l = list();
    if (l.draws.empty() || l.canvas.px != c.px || l.canvas.pitch != c.pitch || l.canvas.h != c.h) return;
    forget_draws(l);
    if (texels_too) l.ready.reset(), ++l.gen;
}

} // namespace
} // namespace comp

using namespace comp;
using kernel::blend;
using kernel::ready_run;

void comp_flush() { flush_list(); }

void comp_blend_row(std::uint32_t* dst, const std::uint32_t* src, int n, Paint p) {
    flush_list();
    std::uint32_t* buf = scratch(std::size_t(n));
    std::memcpy(buf, src, std::size_t(n) * 4);
    ready_run(buf, n, p);
    blend(dst, buf, n, p.add);
}

void comp_forget_images() {
    flush_list();
    forget_kept();
}

void comp_clear(const Canvas& c, std::uint32_t colour) {
    drop_waiting(c, true); // whatever waited is covered over
    Draw& d = add_draw(c, Kind::Fill, 0, c.h, (long long)c.w * c.h);
    d.x0 = 0, d.x1 = c.w;
    d.p = Paint{};
    d.texel = colour | 0xFF000000u;
}

void comp_blit(const Canvas& c, const Image& img, SrcRect src, const Placement& at, Paint p) {
    if (!p.visible() || at.w <= 0 || at.h <= 0 || src.w <= 0 || src.h <= 0) return;
    if (src.x < 0 || src.y < 0 || src.x + src.w > img.w || src.y + src.h > img.h) return;
    if (at.angle != 0) return add_turned(c, img, src, at, p);
    const int x0 = std::max(0, at.x), x1 = std::min(c.w, at.x + at.w);
    const int y0 = std::max(0, at.y), y1 = std::min(c.h, at.y + at.h);
    if (x0 >= x1 || y0 >= y1) return;
    const Source s = source_for(img, src, (long long)(x1 - x0) * (y1 - y0), p);
    // An opaque picture over the whole canvas (the ground) hides everything drawn before it.
    if (s.opaque && !p.add && x0 == 0 && y0 == 0 && x1 == c.w && y1 == c.h) drop_waiting(c, false);
    thread_local std::vector<int> rows, cols;
    const bool straight_rows = at.h == src.h && !at.flip_y, straight_cols = at.w == src.w && !at.flip_x;
    if (!straight_rows) sample_map(rows, s.y0, src.h, at.h, at.flip_y);
    if (!straight_cols) sample_map(cols, s.x0, src.w, at.w, at.flip_x);
    Draw& d = add_draw(c, Kind::Blit, y0, y1, (long long)(x1 - x0) * (y1 - y0));
    d.x0 = x0, d.x1 = x1, d.s = s, d.p = p, d.at_x = at.x, d.at_y = at.y;
    d.rows = straight_rows ? kStraight : add_table(rows);
    d.cols = straight_cols ? kStraight : add_table(cols);
}

void comp_fill_rect(const Canvas& c, int x, int y, int w, int h, Paint p) {
    if (!p.visible()) return;
    const int x0 = std::max(0, x), x1 = std::min(c.w, x + w), y0 = std::max(0, y), y1 = std::min(c.h, y + h);
    if (x0 >= x1 || y0 >= y1) return;
    Draw& d = add_draw(c, Kind::Fill, y0, y1, (long long)(x1 - x0) * (y1 - y0));
    d.x0 = x0, d.x1 = x1, d.p = p, d.texel = flat_texel(p);
}

void comp_line(const Canvas& c, int x1, int y1, int x2, int y2, Paint p) {
    if (!p.visible()) return;
    if (y1 == y2) return comp_fill_rect(c, std::min(x1, x2), y1, std::abs(x2 - x1) + 1, 1, p);
    if (x1 == x2) return comp_fill_rect(c, x1, std::min(y1, y2), 1, std::abs(y2 - y1) + 1, p);
    const int top = std::max(0, std::min(y1, y2)), bottom = std::min(c.h, std::max(y1, y2) + 1);
    if (top >= bottom) return;
    Draw& d = add_draw(c, Kind::Line, top, bottom, std::abs(x2 - x1) + std::abs(y2 - y1));
    d.lx1 = x1, d.ly1 = y1, d.lx2 = x2, d.ly2 = y2, d.p = p, d.texel = flat_texel(p);
}

} // namespace rt
