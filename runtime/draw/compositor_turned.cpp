// Turned draws: prepared once, with their extent, stepping and the circle their ink can reach, then
// traced row by row in each band.
#include <algorithm>
#include <cmath>

#include "draw/compositor_list.h"

namespace rt::comp {

using kernel::ready_run;

namespace {

// Whole numbers around x, cut toward zero: at most floor(x) - 1 and at least ceil(x) + 1 (for |x|
// well inside int's range), without calls into the maths library.
inline int below(double x) { return int(std::max(-1e9, x)) - 2; }
inline int above(double x) { return int(std::min(1e9, x)) + 2; }

// The part [lo, hi) of a row of steps where at0 + k * i stays inside [0, n), give or take a step or
// two (the tracing checks every pixel); `inv` is 1 / k.
void limit(std::int64_t at0, std::int64_t k, double inv, std::int64_t n, int& lo, int& hi) {
    if (k == 0) {
        if (at0 < 0 || at0 >= n) lo = hi;
        return;
    }
    double a = double(-at0) * inv, b = double(n - at0) * inv;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, below(a));
    hi = std::min(hi, above(b));
}

} // namespace

// Turned draws follow SDL's software rotation step by step, so turned sprites land on the very
// pixels they always did: the box's turned extent measured at pixel centres, then each pixel of
// that extent traced back into the box in 16.16 fixed point (half a pixel early, as SDL does),
// mirrored inside the box, and sampled nearest. Quarter turns move whole pixels.
void work_turned(const Canvas& c, const Draw& draw, int band0, int band1) {
    const Turn& d = *draw.turn;
    const int xa = std::max(0, -d.left), xb = std::min(d.ew, c.w - d.left);
    const int ya = std::max(band0 - d.top, 0), yb = std::min(band1 - d.top, d.eh);
    if (xa >= xb || ya >= yb) return;
    std::uint32_t* buf = scratch(std::size_t(xb - xa));
    const DrawnFrom s = band_source(draw.s);
    kernel::TurnedMap map = d.map;
    map.px = s.px + std::size_t(s.y0) * std::size_t(s.stride) + s.x0, map.stride = s.stride;
    // Source row offsets and columns by traced pixel, mirroring folded in.
    const int* rowoff = draw.rows;
    const int* col = draw.cols;
    const std::uint32_t* px = draw.s.px;
    auto texel = [&](int dx, int dy) { return px[std::size_t(rowoff[dy]) + std::size_t(col[dx])]; };
    if (d.q >= 0) {
        const int q = d.q;
        for (int y = ya; y < yb; ++y) {
            for (int x = xa; x < xb; ++x) {
                int dx = q == 0 ? x : q == 1 ? y : q == 2 ? d.bw - 1 - x : d.bw - 1 - y;
                int dy = q == 0 ? y : q == 1 ? d.bh - 1 - x : q == 2 ? d.bh - 1 - y : x;
                buf[x - xa] = texel(dx, dy);
            }
            blend_run(c.row(d.top + y) + d.left + xa, buf, xb - xa, s, draw.p);
        }
        return;
    }
    const int icos = d.icos, isin = d.isin;
    constexpr int half = 1 << 15;
    const std::int64_t fw = std::int64_t(d.bw) << 16, fh = std::int64_t(d.bh) << 16;
    const double inv_cos = icos ? 1.0 / icos : 0, inv_sin = isin ? 1.0 / isin : 0;
    // Added light changes a channel only while it is below 255, and only the channels the paint
    // lets through: a pixel already full in all of those is left alone.
    std::uint32_t lit = 0;
    const Paint p = draw.p;
    if (p.add) lit = 0xFF000000u | (p.r ? 0xFF0000u : 0) | (p.g ? 0xFF00u : 0) | (p.b ? 0xFFu : 0);
    for (int y = ya; y < yb; ++y) {
        const double sx = d.ex + 0.5 - d.cx, sy = d.ey + y + 0.5 - d.cy;
        const int sdx0 = int((icos * sx - isin * sy) + d.fcx - half);
        const int sdy0 = int((isin * sx + icos * sy) + d.fcy - half);
        int lo = xa, hi = xb;
        if (d.ink_r >= 0) {
            // Only the chord of the ink's circle can change. Its pixels that trace back outside the
            // box come out clear, and cost less tested one by one than trimmed off row by row.
            const double dy = d.top + y + 0.5 - d.ink_y, chord2 = d.ink_r * d.ink_r - dy * dy;
            if (chord2 < 0) continue;
            const double half = std::sqrt(chord2);
            lo = std::max(lo, below(d.ink_x - half) - d.left);
            hi = std::min(hi, above(d.ink_x + half) - d.left);
        } else {
            // Else the part of the row that traces back into the box.
            limit(sdx0, icos, inv_cos, fw, lo, hi);
            limit(sdy0, isin, inv_sin, fh, lo, hi);
        }
        lo = std::max(lo, xa), hi = std::min(hi, xb);
        if (lo >= hi) continue;
        std::uint32_t* row = c.row(d.top + y);
        const int fx = sdx0 + lo * icos, fy = sdy0 + lo * isin;
        if (!s.ready) {
            kernel::gather_turned(buf, hi - lo, fx, fy, icos, isin, map);
            blend_run(row + d.left + lo, buf, hi - lo, s, p);
        } else if (p.add) {
            kernel::trace_add(row, d.left + lo, d.left + hi, c.w, fx, fy, icos, isin, map, lit);
        } else {
            kernel::trace_over(row, d.left + lo, d.left + hi, c.w, fx, fy, icos, isin, map);
        }
    }
}

// --- Preparing turned draws -----------------------------------------------------------------

void add_turned(const Canvas& c, const ImageView& img, SrcRect src, const Placement& at, Paint p) {
    // Rough bound first: a turned box stays within its diagonal of the turning point.
    const double reach = std::hypot(std::max(at.cx, at.w - at.cx), std::max(at.cy, at.h - at.cy)) + 2;
    const double ox = at.x + at.cx, oy = at.y + at.cy;
    if (ox + reach < 0 || oy + reach < 0 || ox - reach > c.w || oy - reach > c.h) return;
    const double rad = at.angle * (M_PI / 180.0), sn = std::sin(rad), cs = std::cos(rad);
    const double xs[4] = {0.5 - at.cx, at.w - 0.5 - at.cx, 0.5 - at.cx, at.w - 0.5 - at.cx};
    const double ys[4] = {0.5 - at.cy, 0.5 - at.cy, at.h - 0.5 - at.cy, at.h - 0.5 - at.cy};
    double minx = 1e300, maxx = -1e300, miny = 1e300, maxy = -1e300;
    for (int k = 0; k < 4; ++k) {
        minx = std::min(minx, xs[k] * cs - ys[k] * sn), maxx = std::max(maxx, xs[k] * cs - ys[k] * sn);
        miny = std::min(miny, xs[k] * sn + ys[k] * cs), maxy = std::max(maxy, xs[k] * sn + ys[k] * cs);
    }
    const int ex = int(std::floor(at.cx + minx)), ey = int(std::floor(at.cy + miny));
    int ew = int(std::ceil(at.cx + maxx)) - ex, eh = int(std::ceil(at.cy + maxy)) - ey;
    double cosv = cs, sinv = -sn;
    const int quarter = int(at.angle / 90);
    int q = -1;
    if (quarter == at.angle / 90) {
        q = ((quarter % 4) + 4) % 4;
        if (q & 1) {
            ew = at.h, eh = at.w;
            cosv = 0, sinv = q == 1 ? -1 : 1;
        } else {
            ew = at.w, eh = at.h;
            cosv = q == 0 ? 1 : -1, sinv = 0;
        }
    }
    const int left = at.x + ex, top = at.y + ey; // the extent's corner on the canvas
    const int xa = std::max(0, -left), xb = std::min(ew, c.w - left);
    const int ya = std::max(0, -top), yb = std::min(eh, c.h - top);
    if (xa >= xb || ya >= yb) return;
    list_for(c);
    Source s = source_for(img, src, (long long)at.w * at.h, p);
    // Quarter turns look texels up by tables made for the source's own rows.
    if (q >= 0) s.later = nullptr;
    Draw& d = add_draw(c, Kind::Turned, top + ya, top + yb, (long long)(xb - xa) * (yb - ya));
    Turn& t = *list().room.turns.take(1); // after add_draw, which may finish the list before
    d.s = s, d.p = p, d.turn = &t, d.rows = nullptr, d.cols = nullptr;
    t.left = left, t.top = top, t.ew = ew, t.eh = eh, t.q = q;
    t.icos = int(cosv * 65536.0), t.isin = int(sinv * 65536.0);
    t.fcx = int(at.cx * 65536.0), t.fcy = int(at.cy * 65536.0);
    t.bw = at.w, t.bh = at.h;
    t.ex = ex, t.ey = ey, t.cx = at.cx, t.cy = at.cy;
    t.ink_r = -1;
    if ((long long)at.w * at.h >= 1024 && q < 0) {
        // Turning keeps distances from the turning point: the ink stays within its reach from the
        // box's middle, scaled to the box, plus that middle's distance from the turning point. A few
        // pixels more allow for nearest sampling and the half-pixel step.
        const double sx = double(at.w) / src.w, sy = double(at.h) / src.h;
        const double off = std::hypot(at.w / 2.0 - at.cx, at.h / 2.0 - at.cy);
        t.ink_x = at.x + at.cx, t.ink_y = at.y + at.cy;
        t.ink_r = (s.ready ? s.reach : ink_reach(img, src)) * std::max(sx, sy) + off + std::max(sx, sy) + 2;
    }
    t.map = {s.px + std::size_t(s.y0) * std::size_t(s.stride) + s.x0,
             s.stride,
             at.w,
             at.h,
             unsigned((std::uint64_t(src.w) << 16) / std::uint64_t(at.w)),
             unsigned((std::uint64_t(src.h) << 16) / std::uint64_t(at.h)),
             at.flip_x,
             at.flip_y};
    if (q < 0) return;
    // Quarter turns look their texels up by box row (as offsets) and column, mirroring folded in.
    int* rows = add_table(std::size_t(at.h));
    int* cols = add_table(std::size_t(at.w));
    sample_map(rows, s.y0, src.h, at.h, at.flip_y);
    for (int i = 0; i < at.h; ++i) rows[i] *= s.stride;
    sample_map(cols, s.x0, src.w, at.w, at.flip_x);
    d.rows = rows, d.cols = cols;
}

} // namespace rt::comp
