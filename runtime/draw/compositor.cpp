// Software compositing onto ARGB8888 canvases. Each draw is checked when it is made and prepared (its
// source texels, sampling tables and turned extent; in a busy frame on a thread of its own, see
// compositor_prepare.cpp) and kept in a list; the list is then worked
// band by band of canvas rows, on a few threads, every band taking the draws in the order they were
// made. A band stays in the processor's nearer caches while all its draws pass over it, and every
// pixel meets the same draws in the same order as when drawn one by one, so the picture is exactly
// that. Nothing is done for what cannot change a pixel: texels of alpha 0, fully clear runs, light
// added to pixels already full, and the parts of a draw off the canvas.
#include "draw/compositor.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/band_pool.h"
#include "draw/compositor_list.h"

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

// Which source column (or row) each pixel of a box `n` wide samples: nearest-neighbour with SDL's
// fixed-point stepping from the middle of the first pixel, mirrored inside the box when flipped.
void sample_map(int* map, int from, int src_n, int n, bool flip) {
    if (n == src_n) {
        // Unscaled: one texel a pixel, in order or mirrored.
        for (int i = 0; i < n; ++i) map[i] = from + (flip ? n - 1 - i : i);
        return;
    }
    const std::uint64_t inc = (std::uint64_t(src_n) << 16) / std::uint64_t(n);
    for (int i = 0; i < n; ++i) {
        int k = flip ? n - 1 - i : i;
        map[i] = from + int((inc / 2 + std::uint64_t(k) * inc) >> 16);
    }
}

namespace {

// The sampling table of a blit's rows or columns: tables count from the source rectangle's corner,
// so the list's draws of one size share theirs.
const int* shared_map(int src_n, int n, bool flip) {
    struct Entry {
        std::uint64_t gen = 0;
        int src_n = 0, n = 0;
        bool flip = false;
        const int* table = nullptr;
    };
    static Entry made[256];
    const std::uint64_t gen = list().tables_gen;
    Entry& e = made[(unsigned(src_n) * 131u + unsigned(n) * 2u + unsigned(flip)) & 255u];
    if (e.gen == gen && e.src_n == src_n && e.n == n && e.flip == flip) return e.table;
    int* t = add_table(std::size_t(n));
    sample_map(t, 0, src_n, n, flip);
    e = {gen, src_n, n, flip, t};
    return t;
}

// --- Working a band -------------------------------------------------------------------------

void work_fill(const Canvas& c, const Draw& d, int y0, int y1) {
    const int n = d.x1 - d.x0;
    std::uint32_t* buf = scratch(std::size_t(n));
    std::fill_n(buf, n, d.texel);
    for (int y = y0; y < y1; ++y) blend(c.row(y) + d.x0, buf, n, d.p.add);
}

void work_line(const Canvas& c, const Draw& d, int y0, int y1) {
    // Bresenham, both ends included.
    int x1 = d.line[0], yy = d.line[1];
    const int x2 = d.line[2], y2 = d.line[3];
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
    const int n = d.x1 - d.x0;
    const int* rows = d.rows;
    const DrawnFrom s = band_source(d.s);
    // Tables count from the source rectangle's corner.
    auto src_row = [&](int y) { return s.y0 + (rows ? rows[y - d.at_y] : y - d.at_y); };
    std::uint32_t* buf = scratch(std::size_t(n));
    if (!d.cols) {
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
    const int* col = d.cols + (d.x0 - d.at_x);
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* row = s.px + std::size_t(src_row(y)) * std::size_t(s.stride) + s.x0;
        for (int i = 0; i < n; ++i) buf[i] = row[col[i]];
        blend_run(c.row(y) + d.x0, buf, n, s, d.p);
    }
}

// Flat colour is a run of opaque texels of that colour drawn at the paint's alpha.
std::uint32_t flat_texel(Paint p) {
    std::uint32_t texel = argb(p.r, p.g, p.b, 255);
    ready_run(&texel, 1, Paint{255, 255, 255, p.a, p.add});
    return texel;
}

} // namespace

void work_draw(const Canvas& c, const Draw& d, int y0, int y1) {
    switch (d.kind) {
    case Kind::Fill:
        work_fill(c, d, y0, y1);
        break;
    case Kind::Blit:
        work_blit(c, d, y0, y1);
        break;
    case Kind::Turned:
        work_turned(c, d, y0, y1);
        break;
    case Kind::Line:
        work_line(c, d, y0, y1);
        break;
    }
}

} // namespace comp

using namespace comp;
using kernel::blend;
using kernel::ready_run;

void comp_flush() {
    frame_prepared();
    flush_list();
}

void comp_submit() {
    frame_prepared();
    flush_list(false);
}

void comp_finish_submitted() {
    frame_prepared();
    finish_composing();
}

void comp_forget_images() {
    comp_flush();
    forget_kept();
}

void comp_clear(const Canvas& c, std::uint32_t colour) {
    if (prepare_now(true)) return add_clear(c, colour);
    Asked a{Asked::What::Clear, Paint{}, c, {}, {}, {}};
    a.src.x = int(colour);
    ask(a);
}

void comp_blit(const Canvas& c, const Image& img, SrcRect src, const Placement& at, Paint p) {
    if (!p.visible() || at.w <= 0 || at.h <= 0 || src.w <= 0 || src.h <= 0) return;
    if (src.x < 0 || src.y < 0 || src.x + src.w > img.w || src.y + src.h > img.h) return;
    if (at.angle == 0 && (at.x >= c.w || at.y >= c.h || at.x + at.w <= 0 || at.y + at.h <= 0)) return;
    if (prepare_now(false)) return add_blit(c, img, src, at, p);
    ask({Asked::What::Blit, p, c, img, src, at});
}

void comp_fill_rect(const Canvas& c, int x, int y, int w, int h, Paint p) {
    if (!p.visible()) return;
    const int x0 = std::max(0, x), x1 = std::min(c.w, x + w), y0 = std::max(0, y), y1 = std::min(c.h, y + h);
    if (x0 >= x1 || y0 >= y1) return;
    if (prepare_now(false)) return add_fill(c, x0, y0, x1, y1, p);
    Asked a{Asked::What::Fill, p, c, {}, {}, {}};
    a.at.x = x0, a.at.y = y0, a.at.w = x1, a.at.h = y1;
    ask(a);
}

void comp_line(const Canvas& c, int x1, int y1, int x2, int y2, Paint p) {
    if (!p.visible()) return;
    if (y1 == y2) return comp_fill_rect(c, std::min(x1, x2), y1, std::abs(x2 - x1) + 1, 1, p);
    if (x1 == x2) return comp_fill_rect(c, x1, std::min(y1, y2), 1, std::abs(y2 - y1) + 1, p);
    if (std::max(y1, y2) < 0 || std::min(y1, y2) >= c.h) return;
    if (prepare_now(false)) return add_line(c, x1, y1, x2, y2, p);
    Asked a{Asked::What::Line, p, c, {}, {}, {}};
    a.at.x = x1, a.at.y = y1, a.at.w = x2, a.at.h = y2;
    ask(a);
}

namespace comp {

void add_clear(const Canvas& c, std::uint32_t colour) {
    drop_waiting(c, true); // whatever waited is covered over
    Draw& d = add_draw(c, Kind::Fill, 0, c.h, (long long)c.w * c.h);
    d.x0 = 0, d.x1 = c.w;
    d.p = Paint{};
    d.texel = colour | 0xFF000000u;
}

void add_fill(const Canvas& c, int x0, int y0, int x1, int y1, Paint p) {
    Draw& d = add_draw(c, Kind::Fill, y0, y1, (long long)(x1 - x0) * (y1 - y0));
    d.x0 = x0, d.x1 = x1, d.p = p, d.texel = flat_texel(p);
}

void add_line(const Canvas& c, int x1, int y1, int x2, int y2, Paint p) {
    const int top = std::max(0, std::min(y1, y2)), bottom = std::min(c.h, std::max(y1, y2) + 1);
    Draw& d = add_draw(c, Kind::Line, top, bottom, std::abs(x2 - x1) + std::abs(y2 - y1));
    d.line[0] = x1, d.line[1] = y1, d.line[2] = x2, d.line[3] = y2, d.p = p, d.texel = flat_texel(p);
}

void prepare(const Asked& a) {
    switch (a.what) {
    case Asked::What::Blit:
        return add_blit(a.canvas, a.img, a.src, a.at, a.p);
    case Asked::What::Fill:
        return add_fill(a.canvas, a.at.x, a.at.y, a.at.w, a.at.h, a.p);
    case Asked::What::Line:
        return add_line(a.canvas, a.at.x, a.at.y, a.at.w, a.at.h, a.p);
    case Asked::What::Clear:
        return add_clear(a.canvas, std::uint32_t(a.src.x));
    }
}

void add_blit(const Canvas& c, const ImageView& img, SrcRect src, const Placement& at, Paint p) {
    if (at.angle != 0) return add_turned(c, img, src, at, p);
    const int x0 = std::max(0, at.x), x1 = std::min(c.w, at.x + at.w);
    const int y0 = std::max(0, at.y), y1 = std::min(c.h, at.y + at.h);
    if (x0 >= x1 || y0 >= y1) return;
    list_for(c);
    const Source s = source_for(img, src, (long long)(x1 - x0) * (y1 - y0), p);
    // An opaque picture over the whole canvas (the ground) hides everything drawn before it.
    if (s.opaque && !p.add && x0 == 0 && y0 == 0 && x1 == c.w && y1 == c.h) drop_waiting(c, false);
    Draw& d = add_draw(c, Kind::Blit, y0, y1, (long long)(x1 - x0) * (y1 - y0));
    d.x0 = x0, d.x1 = x1, d.s = s, d.p = p, d.at_x = at.x, d.at_y = at.y, d.turn = nullptr;
    // No table: one texel a pixel, in order.
    d.rows = at.h != src.h || at.flip_y ? shared_map(src.h, at.h, at.flip_y) : nullptr;
    d.cols = at.w != src.w || at.flip_x ? shared_map(src.w, at.w, at.flip_x) : nullptr;
}

} // namespace comp

} // namespace rt
