// Software compositing onto ARGB8888 canvases. Texels are first made ready (modulated by the paint
// and weighted by their alpha), kept that way for images drawn again with the same paint, and then
// blended a few pixels at a time in plain vector types the compiler lowers to whatever the machine
// has (SSE2, NEON, or scalar code). Nothing is done for what cannot change a pixel: texels of alpha
// 0, fully clear runs and the parts of a draw off the canvas.
#include "compositor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace rt {
namespace {

using u8x8 = std::uint8_t __attribute__((vector_size(8)));
using u8x16 = std::uint8_t __attribute__((vector_size(16)));
using u16x8 = std::uint16_t __attribute__((vector_size(16)));
using u32x4 = std::uint32_t __attribute__((vector_size(16)));

// x / 255, exact for every product of two bytes.
inline unsigned div255(unsigned x) { return (x + 1 + (x >> 8)) >> 8; }
inline u16x8 div255(u16x8 x) { return (x + 1 + (x >> 8)) >> 8; }

inline u16x8 widen_lo(u8x16 v) {
    return __builtin_convertvector(__builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7), u16x8);
}
inline u16x8 widen_hi(u8x16 v) {
    return __builtin_convertvector(__builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15), u16x8);
}
inline u8x16 narrow(u16x8 lo, u16x8 hi) {
    u8x8 a = __builtin_convertvector(lo, u8x8), b = __builtin_convertvector(hi, u8x8);
    return __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}
// Each pixel's alpha in all four of its lanes (bytes B, G, R, A in memory).
inline u16x8 alphas(u16x8 v) { return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7); }
inline u16x8 saturate(u16x8 x) {
    u16x8 over = (u16x8)(x > 255);
    return (x & ~over) | (over & 255);
}

// One texel made ready as SDL's modulating blitter does it: colour and alpha modulation, then the
// colour weighted by the alpha.
inline std::uint32_t ready_one(std::uint32_t s, Paint p, bool mod) {
    unsigned sa = s >> 24, sr = (s >> 16) & 255, sg = (s >> 8) & 255, sb = s & 255;
    if (mod) {
        sa = div255(sa * p.a);
        sr = div255(sr * p.r), sg = div255(sg * p.g), sb = div255(sb * p.b);
    }
    sr = div255(sr * sa), sg = div255(sg * sa), sb = div255(sb * sa);
    return sa << 24 | sr << 16 | sg << 8 | sb;
}

// On x86-64 the row kernels are also built for AVX2 and picked when the processor has it; every
// other machine, and older x86 ones, run the same code built for the base instruction set.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define NA_ROW_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define NA_ROW_KERNEL
#endif

// Makes a run of straight texels ready, in place, four at a time.
NA_ROW_KERNEL void ready_run(std::uint32_t* t, int n, Paint p) {
    const bool mod = (p.r & p.g & p.b & p.a) != 255;
    const u16x8 m = {p.b, p.g, p.r, p.a, p.b, p.g, p.r, p.a};
    // Colour lanes are weighted by their pixel's alpha, the alpha lane by 255 (left as it is).
    const u16x8 colour_lanes = {0xFFFF, 0xFFFF, 0xFFFF, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0};
    const u16x8 alpha_lane = {0, 0, 0, 255, 0, 0, 0, 255};
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        u8x16 s;
        std::memcpy(&s, t + i, sizeof s);
        u16x8 lo = widen_lo(s), hi = widen_hi(s);
        if (mod) lo = div255(lo * m), hi = div255(hi * m);
        lo = div255(lo * ((alphas(lo) & colour_lanes) | alpha_lane));
        hi = div255(hi * ((alphas(hi) & colour_lanes) | alpha_lane));
        u8x16 r = narrow(lo, hi);
        std::memcpy(t + i, &r, sizeof r);
    }
    for (; i < n; ++i) t[i] = ready_one(t[i], p, mod);
}

// Ready texels over the canvas: normal blending, or additive light clipped at white.
template <bool Add>
inline __attribute__((always_inline)) void blend_ready(std::uint32_t* dst, const std::uint32_t* src, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        u32x4 s;
        std::memcpy(&s, src + i, sizeof s);
        u32x4 a = s >> 24;
        std::uint64_t w[2];
        std::memcpy(w, &a, sizeof w);
        if ((w[0] | w[1]) == 0) continue; // clear texels change nothing
        if (!Add && (w[0] & w[1]) == 0x000000FF000000FFull) {
            std::memcpy(dst + i, &s, sizeof s); // opaque texels replace
            continue;
        }
        u8x16 sb, db;
        std::memcpy(&sb, &s, sizeof sb);
        std::memcpy(&db, dst + i, sizeof db);
        u16x8 slo = widen_lo(sb), shi = widen_hi(sb), dlo = widen_lo(db), dhi = widen_hi(db);
        if (Add) {
            dlo = saturate(dlo + slo), dhi = saturate(dhi + shi);
        } else {
            dlo = slo + div255((255 - alphas(slo)) * dlo), dhi = shi + div255((255 - alphas(shi)) * dhi);
        }
        u8x16 r = narrow(dlo, dhi);
        std::memcpy(dst + i, &r, sizeof r);
    }
    for (; i < n; ++i) {
        std::uint32_t s = src[i], d = dst[i];
        unsigned sa = s >> 24;
        if (!sa) continue;
        std::uint32_t out = 0;
        for (int k = 0; k < 32; k += 8) {
            unsigned sc = (s >> k) & 255, dc = (d >> k) & 255;
            unsigned c = Add ? std::min(255u, sc + dc) : sc + div255((255 - sa) * dc);
            out |= c << k;
        }
        dst[i] = out;
    }
}

NA_ROW_KERNEL void blend_over(std::uint32_t* dst, const std::uint32_t* ready, int n) {
    blend_ready<false>(dst, ready, n);
}
NA_ROW_KERNEL void blend_add(std::uint32_t* dst, const std::uint32_t* ready, int n) {
    blend_ready<true>(dst, ready, n);
}
void blend(std::uint32_t* dst, const std::uint32_t* ready, int n, bool add) {
    add ? blend_add(dst, ready, n) : blend_over(dst, ready, n);
}

// A run of texels gathered from the source, reused between draws.
std::uint32_t* scratch(std::size_t n) {
    thread_local std::vector<std::uint32_t> buf;
    if (buf.size() < n) buf.resize(n);
    return buf.data();
}

// Texels to draw from: straight from an image, or already made ready for the paint.
struct Source {
    const std::uint32_t* px;
    int stride; // words a row
    int x0, y0; // the drawn rectangle's corner in px
    bool ready;
};

// Big straight draws (clearing, the ground, the night sheet) wait and are then done together, row
// by row, so each row of the frame is fetched and written once for all of them rather than once
// each: the frame is larger than the processor's nearer caches.
struct Deferred {
    Canvas canvas;
    int x0, x1, y0, y1;
    const std::uint32_t* src; // ready texels of the first row, or null for flat colour
    int stride;
    std::vector<std::uint32_t> flat; // a row of the flat colour
    bool add;
};
struct DeferredQueue {
    std::vector<Deferred> ops;
};
DeferredQueue& deferred() {
    static DeferredQueue q;
    return q;
}
constexpr std::size_t kDeferredMax = 8;

// Worth waiting for: a quarter of the canvas or more, on the canvas already waited on.
bool defer_ok(const Canvas& c, int x0, int x1, int y0, int y1) {
    const auto& ops = deferred().ops;
    if (!ops.empty() && ops.front().canvas.px != c.px) return false;
    return ops.size() < kDeferredMax && (long long)(x1 - x0) * (y1 - y0) * 4 >= (long long)c.w * c.h;
}

void flush_deferred() {
    auto& ops = deferred().ops;
    if (ops.empty()) return;
    int top = ops.front().y0, bottom = ops.front().y1;
    for (const auto& o : ops) top = std::min(top, o.y0), bottom = std::max(bottom, o.y1);
    for (int y = top; y < bottom; ++y)
        for (const auto& o : ops) {
            if (y < o.y0 || y >= o.y1) continue;
            const std::uint32_t* run = o.src ? o.src + std::ptrdiff_t(y - o.y0) * o.stride : o.flat.data();
            std::uint32_t* dst = o.canvas.row(y) + o.x0;
            o.add ? blend_add(dst, run, o.x1 - o.x0) : blend_over(dst, run, o.x1 - o.x0);
        }
    ops.clear();
}

// Images drawn again with the same paint (sprites, the night sheet, text) keep their ready texels:
// one kept rectangle per image region, made again when the paint changes.
struct Kept {
    Paint paint;
    std::vector<std::uint32_t> px;
};
struct KeptKey {
    std::uint64_t id;
    int x, y, w, h;
    bool operator==(const KeptKey&) const = default;
};
struct KeptHash {
    std::size_t operator()(const KeptKey& k) const {
        return std::size_t(k.id * 0x9E3779B97F4A7C15ull) ^ std::size_t(k.x * 73856093 ^ k.y * 19349663) ^
               std::size_t(k.w * 83492791 ^ k.h);
    }
};
struct KeptStore {
    std::unordered_map<KeptKey, Kept, KeptHash> map;
    std::size_t words = 0;
};
KeptStore& kept() {
    static KeptStore k;
    return k;
}
constexpr std::size_t kKeptWordsMax = std::size_t(16) << 20; // 64 MB of ready texels at most

bool same_paint(Paint a, Paint b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The source for drawing `src` of `img` over `area` canvas pixels: kept ready texels where that
// pays (the draw covers at least a quarter of what making them ready costs), else the image itself.
Source source_for(const Image& img, SrcRect src, long long area, Paint p) {
    Source straight{img.px.data(), img.w, src.x, src.y, false};
    KeptStore& ks = kept();
    KeptKey key{img.id, src.x, src.y, src.w, src.h};
    auto it = ks.map.find(key);
    if (it != ks.map.end() && same_paint(it->second.paint, p))
        return {it->second.px.data(), src.w, 0, 0, true};
    if (area * 4 < (long long)src.w * src.h) return straight;
    flush_deferred(); // waiting draws may read the kept texels about to change
    if (it == ks.map.end()) {
        if (ks.words + std::size_t(src.w) * std::size_t(src.h) > kKeptWordsMax) ks.map.clear(), ks.words = 0;
        it = ks.map.emplace(key, Kept{}).first;
        ks.words += std::size_t(src.w) * std::size_t(src.h);
    }
    Kept& k = it->second;
    k.paint = p;
    k.px.resize(std::size_t(src.w) * std::size_t(src.h));
    for (int y = 0; y < src.h; ++y) {
        std::uint32_t* row = k.px.data() + std::size_t(y) * std::size_t(src.w);
        std::memcpy(row, img.row(src.y + y) + src.x, std::size_t(src.w) * 4);
        ready_run(row, src.w, p);
    }
    return {k.px.data(), src.w, 0, 0, true};
}

// Blends a gathered run: made ready first unless it already is.
void blend_run(std::uint32_t* dst, std::uint32_t* texels, int n, const Source& s, Paint p) {
    if (!s.ready) ready_run(texels, n, p);
    blend(dst, texels, n, p.add);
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
// mirrored inside the box, and sampled nearest. Quarter turns move whole pixels.
void blit_turned(const Canvas& c, const Source& s, const int* cols, const int* rows, const Placement& at,
                 Paint p) {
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
    std::uint32_t* buf = scratch(std::size_t(xb - xa));
    // Mirroring folds into the sampling tables: row starts and columns, indexed by the traced pixel.
    thread_local std::vector<const std::uint32_t*> row_at;
    thread_local std::vector<int> col_at;
    row_at.resize(std::size_t(at.h));
    col_at.resize(std::size_t(at.w));
    for (int i = 0; i < at.h; ++i)
        row_at[std::size_t(i)] =
            s.px + std::size_t(rows[at.flip_y ? at.h - 1 - i : i]) * std::size_t(s.stride);
    for (int i = 0; i < at.w; ++i) col_at[std::size_t(i)] = cols[at.flip_x ? at.w - 1 - i : i];
    const std::uint32_t* const* rp = row_at.data();
    const int* cp = col_at.data();
    auto texel = [&](int dx, int dy) { return rp[dy][cp[dx]]; };
    if (q >= 0) {
        for (int y = ya; y < yb; ++y) {
            for (int x = xa; x < xb; ++x) {
                int dx = q == 0 ? x : q == 1 ? y : q == 2 ? at.w - 1 - x : at.w - 1 - y;
                int dy = q == 0 ? y : q == 1 ? at.h - 1 - x : q == 2 ? at.h - 1 - y : x;
                buf[x - xa] = texel(dx, dy);
            }
            blend_run(c.row(top + y) + left + xa, buf, xb - xa, s, p);
        }
        return;
    }
    const int icos = int(cosv * 65536.0), isin = int(sinv * 65536.0);
    const int fcx = int(at.cx * 65536.0), fcy = int(at.cy * 65536.0);
    constexpr int half = 1 << 15;
    const std::int64_t fw = std::int64_t(at.w) << 16, fh = std::int64_t(at.h) << 16;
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
        const unsigned w = unsigned(at.w), h = unsigned(at.h);
        for (int x = lo; x < hi; ++x, sdx += icos, sdy += isin) {
            const unsigned dx = unsigned(sdx >> 16), dy = unsigned(sdy >> 16);
            buf[x - lo] = dx < w && dy < h ? rp[dy][cp[dx]] : 0;
        }
        blend_run(c.row(top + y) + left + lo, buf, hi - lo, s, p);
    }
}

} // namespace

void comp_flush() { flush_deferred(); }

void comp_blend_row(std::uint32_t* dst, const std::uint32_t* src, int n, Paint p) {
    flush_deferred();
    std::uint32_t* buf = scratch(std::size_t(n));
    std::memcpy(buf, src, std::size_t(n) * 4);
    ready_run(buf, n, p);
    blend(dst, buf, n, p.add);
}

void comp_forget_images() {
    flush_deferred();
    kept().map.clear();
    kept().words = 0;
}

void comp_clear(const Canvas& c, std::uint32_t colour) {
    if (!defer_ok(c, 0, c.w, 0, c.h)) flush_deferred();
    // Whatever waited is covered over.
    auto& ops = deferred().ops;
    ops.clear();
    ops.push_back({c, 0, c.w, 0, c.h, nullptr, 0,
                   std::vector<std::uint32_t>(std::size_t(c.w), colour | 0xFF000000u), false});
}

void comp_blit(const Canvas& c, const Image& img, SrcRect src, const Placement& at, Paint p) {
    if (!p.visible() || at.w <= 0 || at.h <= 0 || src.w <= 0 || src.h <= 0) return;
    if (src.x < 0 || src.y < 0 || src.x + src.w > img.w || src.y + src.h > img.h) return;
    thread_local std::vector<int> cols, rows;
    if (at.angle != 0) {
        // Rough bound first: a turned box stays within its diagonal of the turning point.
        const double reach = std::hypot(std::max(at.cx, at.w - at.cx), std::max(at.cy, at.h - at.cy)) + 2;
        const double ox = at.x + at.cx, oy = at.y + at.cy;
        if (ox + reach < 0 || oy + reach < 0 || ox - reach > c.w || oy - reach > c.h) return;
        flush_deferred();
        const Source s = source_for(img, src, (long long)at.w * at.h, p);
        sample_map(cols, s.x0, src.w, at.w, false);
        sample_map(rows, s.y0, src.h, at.h, false);
        blit_turned(c, s, cols.data(), rows.data(), at, p);
        return;
    }
    const int x0 = std::max(0, at.x), x1 = std::min(c.w, at.x + at.w);
    const int y0 = std::max(0, at.y), y1 = std::min(c.h, at.y + at.h);
    if (x0 >= x1 || y0 >= y1) return;
    const int n = x1 - x0;
    const bool deferrable = defer_ok(c, x0, x1, y0, y1);
    if (!deferrable) flush_deferred();
    const Source s = source_for(img, src, (long long)n * (y1 - y0), p);
    if (deferrable && s.ready && at.w == src.w && at.h == src.h && !at.flip_x && !at.flip_y) {
        deferred().ops.push_back({c,
                                  x0,
                                  x1,
                                  y0,
                                  y1,
                                  s.px + std::ptrdiff_t(s.y0 + (y0 - at.y)) * s.stride + s.x0 + (x0 - at.x),
                                  s.stride,
                                  {},
                                  p.add});
        return;
    }
    flush_deferred();
    sample_map(rows, s.y0, src.h, at.h, at.flip_y);
    std::uint32_t* buf = scratch(std::size_t(n));
    if (at.w == src.w && !at.flip_x) {
        // Unscaled columns: each canvas row takes a straight run of source texels.
        for (int y = y0; y < y1; ++y) {
            const std::uint32_t* run =
                s.px + std::size_t(rows[std::size_t(y - at.y)]) * std::size_t(s.stride) + s.x0 + (x0 - at.x);
            if (s.ready) {
                blend(c.row(y) + x0, run, n, p.add);
            } else {
                std::memcpy(buf, run, std::size_t(n) * 4);
                blend_run(c.row(y) + x0, buf, n, s, p);
            }
        }
        return;
    }
    sample_map(cols, s.x0, src.w, at.w, at.flip_x);
    const int* col = cols.data() + (x0 - at.x);
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* row = s.px + std::size_t(rows[std::size_t(y - at.y)]) * std::size_t(s.stride);
        for (int i = 0; i < n; ++i) buf[i] = row[col[i]];
        blend_run(c.row(y) + x0, buf, n, s, p);
    }
}

void comp_fill_rect(const Canvas& c, int x, int y, int w, int h, Paint p) {
    if (!p.visible()) return;
    const int x0 = std::max(0, x), x1 = std::min(c.w, x + w), y0 = std::max(0, y), y1 = std::min(c.h, y + h);
    if (x0 >= x1 || y0 >= y1) return;
    // Flat colour is a run of opaque texels of that colour drawn at the paint's alpha.
    std::uint32_t texel = argb(p.r, p.g, p.b, 255);
    ready_run(&texel, 1, Paint{255, 255, 255, p.a, p.add});
    if (defer_ok(c, x0, x1, y0, y1)) {
        deferred().ops.push_back(
            {c, x0, x1, y0, y1, nullptr, 0, std::vector<std::uint32_t>(std::size_t(x1 - x0), texel), p.add});
        return;
    }
    flush_deferred();
    std::uint32_t* buf = scratch(std::size_t(x1 - x0));
    std::fill_n(buf, x1 - x0, texel);
    for (int yy = y0; yy < y1; ++yy) blend(c.row(yy) + x0, buf, x1 - x0, p.add);
}

void comp_line(const Canvas& c, int x1, int y1, int x2, int y2, Paint p) {
    if (!p.visible()) return;
    if (y1 == y2) return comp_fill_rect(c, std::min(x1, x2), y1, std::abs(x2 - x1) + 1, 1, p);
    if (x1 == x2) return comp_fill_rect(c, x1, std::min(y1, y2), 1, std::abs(y2 - y1) + 1, p);
    flush_deferred();
    std::uint32_t texel = argb(p.r, p.g, p.b, 255);
    ready_run(&texel, 1, Paint{255, 255, 255, p.a, p.add});
    // Bresenham, both ends included.
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1), sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        if (x1 >= 0 && y1 >= 0 && x1 < c.w && y1 < c.h) blend(c.row(y1) + x1, &texel, 1, p.add);
        if (x1 == x2 && y1 == y2) break;
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, x1 += sx;
        if (e2 <= dx) err += dx, y1 += sy;
    }
}

} // namespace rt
