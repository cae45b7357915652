// Software compositing onto ARGB8888 canvases. The blend runs eight pixels at a time in plain
// vector types the compiler lowers to whatever the machine has (SSE2, NEON, or scalar code), and
// draws skip what cannot change a pixel: texels of alpha 0, fully clear runs and off-canvas parts.
#include "compositor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace rt {
namespace {

using u16x8 = std::uint16_t __attribute__((vector_size(16)));
using u32x8 = std::uint32_t __attribute__((vector_size(32)));

// x / 255, exact for every product of two bytes.
inline unsigned div255(unsigned x) { return (x + 1 + (x >> 8)) >> 8; }
inline u16x8 div255(u16x8 x) { return (x + 1 + (x >> 8)) >> 8; }

// Eight-pixel values pass by reference: a 32-byte vector by value would tie the code to AVX's ABI.
inline u16x8 lane16(const u32x8& v) { return __builtin_convertvector(v, u16x8); }
inline void pack(u32x8& out, u16x8 a, u16x8 r, u16x8 g, u16x8 b) {
    out = __builtin_convertvector(a, u32x8) << 24 | __builtin_convertvector(r, u32x8) << 16 |
          __builtin_convertvector(g, u32x8) << 8 | __builtin_convertvector(b, u32x8);
}

inline bool all_clear(const u32x8& v) {
    u32x8 a = v >> 24;
    std::uint64_t w[4];
    std::memcpy(w, &a, sizeof w);
    return (w[0] | w[1] | w[2] | w[3]) == 0;
}

inline bool all_opaque(const u32x8& v) {
    u32x8 a = v >> 24;
    std::uint64_t w[4];
    std::memcpy(w, &a, sizeof w);
    return (w[0] & w[1] & w[2] & w[3]) == 0x000000FF000000FFull;
}

inline u16x8 saturate(u16x8 x) {
    u16x8 over = (u16x8)(x > 255);
    return (x & ~over) | (over & 255);
}

// One pixel, as SDL's modulating blitter does it: colour and alpha modulation, the source colour
// weighted by its alpha, then normal or additive blending.
template <bool Mod, bool Add> inline std::uint32_t blend_one(std::uint32_t d, std::uint32_t s, Paint p) {
    unsigned sa = s >> 24, sr = (s >> 16) & 255, sg = (s >> 8) & 255, sb = s & 255;
    if (Mod) {
        sa = div255(sa * p.a);
        sr = div255(sr * p.r), sg = div255(sg * p.g), sb = div255(sb * p.b);
    }
    sr = div255(sr * sa), sg = div255(sg * sa), sb = div255(sb * sa);
    unsigned da = d >> 24, dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255;
    if (Add) {
        da = std::min(255u, da + sa), dr = std::min(255u, dr + sr), dg = std::min(255u, dg + sg),
        db = std::min(255u, db + sb);
    } else {
        unsigned inv = 255 - sa;
        da = sa + div255(inv * da), dr = sr + div255(inv * dr), dg = sg + div255(inv * dg),
        db = sb + div255(inv * db);
    }
    return da << 24 | dr << 16 | dg << 8 | db;
}

template <bool Mod, bool Add> void blend_run(std::uint32_t* dst, const std::uint32_t* src, int n, Paint p) {
    int i = 0;
    const u16x8 ma = u16x8{} + std::uint16_t(p.a), mr = u16x8{} + std::uint16_t(p.r),
                mg = u16x8{} + std::uint16_t(p.g), mb = u16x8{} + std::uint16_t(p.b);
    for (; i + 8 <= n; i += 8) {
        u32x8 s, d;
        std::memcpy(&s, src + i, sizeof s);
        if (all_clear(s)) continue;
        if (!Mod && !Add && all_opaque(s)) {
            std::memcpy(dst + i, &s, sizeof s);
            continue;
        }
        std::memcpy(&d, dst + i, sizeof d);
        u16x8 sa = lane16(s >> 24), sr = lane16((s >> 16) & 255), sg = lane16((s >> 8) & 255),
              sb = lane16(s & 255);
        if (Mod) {
            sa = div255(sa * ma);
            sr = div255(sr * mr), sg = div255(sg * mg), sb = div255(sb * mb);
        }
        sr = div255(sr * sa), sg = div255(sg * sa), sb = div255(sb * sa);
        u16x8 da = lane16(d >> 24), dr = lane16((d >> 16) & 255), dg = lane16((d >> 8) & 255),
              db = lane16(d & 255);
        if (Add) {
            da = saturate(da + sa), dr = saturate(dr + sr), dg = saturate(dg + sg), db = saturate(db + sb);
        } else {
            u16x8 inv = 255 - sa;
            da = sa + div255(inv * da), dr = sr + div255(inv * dr), dg = sg + div255(inv * dg),
            db = sb + div255(inv * db);
        }
        pack(d, da, dr, dg, db);
        std::memcpy(dst + i, &d, sizeof d);
    }
    for (; i < n; ++i)
        if (src[i] >> 24) dst[i] = blend_one<Mod, Add>(dst[i], src[i], p);
}

// A run of texels gathered from the source, reused between draws.
std::vector<std::uint32_t>& scratch(std::size_t n) {
    thread_local std::vector<std::uint32_t> buf;
    if (buf.size() < n) buf.resize(n);
    return buf;
}

// Which source column (or row) each pixel of a box `n` wide samples: nearest-neighbour with SDL's
// fixed-point stepping from the middle of the first pixel, mirrored inside the box when flipped.
void sample_map(std::vector<int>& map, int from, int src_n, int n, bool flip) {
    map.resize(std::size_t(n));
    const std::uint64_t inc = (std::uint64_t(src_n) << 16) / std::uint64_t(n);
    for (int i = 0; i < n; ++i) {
        int k = flip ? n - 1 - i : i;
        map[std::size_t(i)] = from + int((inc / 2 + std::uint64_t(k) * inc) >> 16);
    }
}

// The part [lo, hi) of a row of steps where at0 + k * i stays inside [0, n); conservative by one.
void limit(std::int64_t at0, std::int64_t k, std::int64_t n, int& lo, int& hi) {
    if (k == 0) {
        if (at0 < 0 || at0 >= n) lo = hi;
        return;
    }
    double a = double(-at0) / double(k), b = double(n - at0) / double(k);
    if (a > b) std::swap(a, b);
    lo = std::max(lo, int(std::max(-1e9, std::floor(a))) - 1);
    hi = std::min(hi, int(std::min(1e9, std::ceil(b))) + 1);
}

// Turned draws follow SDL's software rotation step by step, so turned sprites land on the very
// pixels they always did: the box's turned extent measured at pixel centres, then each pixel of
// that extent traced back into the box in 16.16 fixed point (half a pixel early, as SDL does),
// mirrored inside the box, and sampled nearest.
void blit_turned(const Canvas& c, const Image& img, const std::vector<int>& cols,
                 const std::vector<int>& rows, const Placement& at, Paint p) {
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
    // Quarter turns are exact.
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
    const int icos = int(cosv * 65536.0), isin = int(sinv * 65536.0);
    const int fcx = int(at.cx * 65536.0), fcy = int(at.cy * 65536.0);
    constexpr int half = 1 << 15;
    const int left = at.x + ex, top = at.y + ey; // the extent's corner on the canvas
    const int xa = std::max(0, -left), xb = std::min(ew, c.w - left);
    const int ya = std::max(0, -top), yb = std::min(eh, c.h - top);
    if (xa >= xb || ya >= yb) return;
    auto& buf = scratch(std::size_t(xb - xa));
    const std::int64_t fw = std::int64_t(at.w) << 16, fh = std::int64_t(at.h) << 16;
    if (q >= 0) {
        // Quarter turns move whole pixels: no tracing back, no half-pixel shift.
        for (int y = ya; y < yb; ++y) {
            for (int x = xa; x < xb; ++x) {
                int dx = q == 0 ? x : q == 1 ? y : q == 2 ? at.w - 1 - x : at.w - 1 - y;
                int dy = q == 0 ? y : q == 1 ? at.h - 1 - x : q == 2 ? at.h - 1 - y : x;
                if (at.flip_x) dx = at.w - 1 - dx;
                if (at.flip_y) dy = at.h - 1 - dy;
                buf[std::size_t(x - xa)] = img.row(rows[std::size_t(dy)])[cols[std::size_t(dx)]];
            }
            comp_blend_row(c.row(top + y) + left + xa, buf.data(), xb - xa, p);
        }
        return;
    }
    for (int y = ya; y < yb; ++y) {
        const double sx = ex + 0.5 - at.cx, sy = ey + y + 0.5 - at.cy;
        const int sdx0 = int((icos * sx - isin * sy) + fcx - half);
        const int sdy0 = int((isin * sx + icos * sy) + fcy - half);
        int lo = xa, hi = xb;
        limit(sdx0, icos, fw, lo, hi);
        limit(sdy0, isin, fh, lo, hi);
        lo = std::max(lo, xa), hi = std::min(hi, xb);
        if (lo >= hi) continue;
        int sdx = sdx0 + lo * icos, sdy = sdy0 + lo * isin;
        for (int x = lo; x < hi; ++x, sdx += icos, sdy += isin) {
            int dx = sdx >> 16, dy = sdy >> 16;
            if (at.flip_x) dx = at.w - 1 - dx;
            if (at.flip_y) dy = at.h - 1 - dy;
            std::uint32_t t = 0;
            if (unsigned(dx) < unsigned(at.w) && unsigned(dy) < unsigned(at.h))
                t = img.row(rows[std::size_t(dy)])[cols[std::size_t(dx)]];
            buf[std::size_t(x - lo)] = t;
        }
        comp_blend_row(c.row(top + y) + left + lo, buf.data(), hi - lo, p);
    }
}

} // namespace

void comp_blend_row(std::uint32_t* dst, const std::uint32_t* src, int n, Paint p) {
    const bool mod = (p.r & p.g & p.b & p.a) != 255;
    if (p.add)
        mod ? blend_run<true, true>(dst, src, n, p) : blend_run<false, true>(dst, src, n, p);
    else
        mod ? blend_run<true, false>(dst, src, n, p) : blend_run<false, false>(dst, src, n, p);
}

void comp_clear(const Canvas& c, std::uint32_t colour) {
    for (int y = 0; y < c.h; ++y) std::fill_n(c.row(y), c.w, colour | 0xFF000000u);
}

void comp_blit(const Canvas& c, const Image& img, SrcRect src, const Placement& at, Paint p) {
    if (!p.visible() || at.w <= 0 || at.h <= 0 || src.w <= 0 || src.h <= 0) return;
    if (src.x < 0 || src.y < 0 || src.x + src.w > img.w || src.y + src.h > img.h) return;
    thread_local std::vector<int> cols, rows;
    if (at.angle != 0) {
        sample_map(cols, src.x, src.w, at.w, false);
        sample_map(rows, src.y, src.h, at.h, false);
        blit_turned(c, img, cols, rows, at, p);
        return;
    }
    const int x0 = std::max(0, at.x), x1 = std::min(c.w, at.x + at.w);
    const int y0 = std::max(0, at.y), y1 = std::min(c.h, at.y + at.h);
    if (x0 >= x1 || y0 >= y1) return;
    sample_map(rows, src.y, src.h, at.h, at.flip_y);
    const int n = x1 - x0;
    if (at.w == src.w && !at.flip_x) {
        // Unscaled columns: each canvas row takes a straight run of source texels.
        for (int y = y0; y < y1; ++y)
            comp_blend_row(c.row(y) + x0, img.row(rows[std::size_t(y - at.y)]) + src.x + (x0 - at.x), n, p);
        return;
    }
    sample_map(cols, src.x, src.w, at.w, at.flip_x);
    auto& buf = scratch(std::size_t(n));
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* s = img.row(rows[std::size_t(y - at.y)]);
        for (int i = 0; i < n; ++i) buf[std::size_t(i)] = s[cols[std::size_t(x0 - at.x + i)]];
        comp_blend_row(c.row(y) + x0, buf.data(), n, p);
    }
}

void comp_fill_rect(const Canvas& c, int x, int y, int w, int h, Paint p) {
    if (!p.visible()) return;
    const int x0 = std::max(0, x), x1 = std::min(c.w, x + w), y0 = std::max(0, y), y1 = std::min(c.h, y + h);
    if (x0 >= x1 || y0 >= y1) return;
    // Flat colour is a run of opaque texels of that colour drawn at the paint's alpha.
    auto& buf = scratch(std::size_t(x1 - x0));
    std::fill_n(buf.begin(), x1 - x0, argb(p.r, p.g, p.b, 255));
    Paint alpha_only{255, 255, 255, p.a, p.add};
    for (int yy = y0; yy < y1; ++yy) comp_blend_row(c.row(yy) + x0, buf.data(), x1 - x0, alpha_only);
}

void comp_line(const Canvas& c, int x1, int y1, int x2, int y2, Paint p) {
    if (!p.visible()) return;
    if (y1 == y2) return comp_fill_rect(c, std::min(x1, x2), y1, std::abs(x2 - x1) + 1, 1, p);
    if (x1 == x2) return comp_fill_rect(c, x1, std::min(y1, y2), 1, std::abs(y2 - y1) + 1, p);
    const std::uint32_t texel = argb(p.r, p.g, p.b, 255);
    Paint alpha_only{255, 255, 255, p.a, p.add};
    // Bresenham, both ends included.
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1), sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        if (x1 >= 0 && y1 >= 0 && x1 < c.w && y1 < c.h) comp_blend_row(c.row(y1) + x1, &texel, 1, alpha_only);
        if (x1 == x2 && y1 == y2) break;
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, x1 += sx;
        if (e2 <= dx) err += dx, y1 += sy;
    }
}

} // namespace rt
