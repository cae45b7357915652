// The compositor's row kernels, a few pixels at a time, built once for the base instruction set and,
// on x86-64, once more for AVX2; the build the processor can run is picked once, at start.
#include "draw/compositor_kernels.h"

#include <algorithm>
#include <cstring>

namespace rt::kernel {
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

// Four ready texels over four canvas pixels: normal blending, or additive light clipped at white.
template <bool Add> inline __attribute__((always_inline)) void blend4(std::uint32_t* dst, u32x4 s) {
    u32x4 a = s >> 24;
    std::uint64_t w[2];
    std::memcpy(w, &a, sizeof w);
    if ((w[0] | w[1]) == 0) return; // clear texels change nothing
    if (!Add && (w[0] & w[1]) == 0x000000FF000000FFull) {
        std::memcpy(dst, &s, sizeof s); // opaque texels replace
        return;
    }
    u8x16 sb, db;
    std::memcpy(&sb, &s, sizeof sb);
    std::memcpy(&db, dst, sizeof db);
    u16x8 slo = widen_lo(sb), shi = widen_hi(sb), dlo = widen_lo(db), dhi = widen_hi(db);
    if (Add) {
        dlo = saturate(dlo + slo), dhi = saturate(dhi + shi);
    } else {
        dlo = slo + div255((255 - alphas(slo)) * dlo), dhi = shi + div255((255 - alphas(shi)) * dhi);
    }
    u8x16 r = narrow(dlo, dhi);
    std::memcpy(dst, &r, sizeof r);
}

template <bool Add> inline __attribute__((always_inline)) void blend1(std::uint32_t* dst, std::uint32_t s) {
    const std::uint32_t d = *dst;
    const unsigned sa = s >> 24;
    if (!sa) return;
    std::uint32_t out = 0;
    for (int k = 0; k < 32; k += 8) {
        unsigned sc = (s >> k) & 255, dc = (d >> k) & 255;
        unsigned c = Add ? std::min(255u, sc + dc) : sc + div255((255 - sa) * dc);
        out |= c << k;
    }
    *dst = out;
}

using u8x32 = std::uint8_t __attribute__((vector_size(32)));
using u16x16 = std::uint16_t __attribute__((vector_size(32)));
using u32x8 = std::uint32_t __attribute__((vector_size(32)));

// Eight ready texels over eight canvas pixels, the same sums as four at a time in wider steps.
template <bool Add> inline __attribute__((always_inline)) void blend8(std::uint32_t* dst, const u32x8& s) {
    const u32x8 a = s >> 24;
    std::uint64_t w[4];
    std::memcpy(w, &a, sizeof w);
    if ((w[0] | w[1] | w[2] | w[3]) == 0) return; // clear texels change nothing
    if (!Add && (w[0] & w[1] & w[2] & w[3]) == 0x000000FF000000FFull) {
        std::memcpy(dst, &s, sizeof s); // opaque texels replace
        return;
    }
    u8x32 sb, db;
    std::memcpy(&sb, &s, sizeof sb);
    std::memcpy(&db, dst, sizeof db);
    u8x32 r;
    if (Add) {
        r = db + sb;
        r |= (u8x32)(r < sb); // each byte clipped at 255
    } else {
        const u16x16 s0 = __builtin_convertvector(__builtin_shufflevector(sb, sb, 0, 1, 2, 3, 4, 5, 6, 7, 8,
                                                                          9, 10, 11, 12, 13, 14, 15),
                                                  u16x16),
                     s1 = __builtin_convertvector(__builtin_shufflevector(sb, sb, 16, 17, 18, 19, 20, 21, 22,
                                                                          23, 24, 25, 26, 27, 28, 29, 30, 31),
                                                  u16x16);
        u16x16 d0 = __builtin_convertvector(
                   __builtin_shufflevector(db, db, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                   u16x16),
               d1 = __builtin_convertvector(__builtin_shufflevector(db, db, 16, 17, 18, 19, 20, 21, 22, 23,
                                                                    24, 25, 26, 27, 28, 29, 30, 31),
                                            u16x16);
        // Each pixel's alpha in its four lanes, and x / 255 as in div255 above, written out: a
        // vector this wide cannot be handed between functions on machines without AVX.
        d0 *= 255 - __builtin_shufflevector(s0, s0, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
        d1 *= 255 - __builtin_shufflevector(s1, s1, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
        d0 = s0 + ((d0 + 1 + (d0 >> 8)) >> 8), d1 = s1 + ((d1 + 1 + (d1 >> 8)) >> 8);
        const u8x16 r0 = __builtin_convertvector(d0, u8x16), r1 = __builtin_convertvector(d1, u8x16);
        r = __builtin_shufflevector(r0, r1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
                                    19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
    }
    std::memcpy(dst, &r, sizeof r);
}

template <bool Add>
inline __attribute__((always_inline)) void blend_ready(std::uint32_t* dst, const std::uint32_t* src, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        u32x8 s;
        std::memcpy(&s, src + i, sizeof s);
        blend8<Add>(dst + i, s);
    }
    for (; i + 4 <= n; i += 4) {
        u32x4 s;
        std::memcpy(&s, src + i, sizeof s);
        blend4<Add>(dst + i, s);
    }
    for (; i < n; ++i) blend1<Add>(dst + i, src[i]);
}

using i32x8 = std::int32_t __attribute__((vector_size(32)));

// Where eight traced pixels find their texels: the index of each from the map's corner, and which
// of them fall inside the box at all.
struct Traced8 {
    i32x8 idx, in;
};
inline __attribute__((always_inline)) Traced8 trace8(const i32x8& fx, const i32x8& fy, const TurnedMap& m) {
    const i32x8 bx = fx >> 16, by = fy >> 16;
    const i32x8 in = (i32x8)(((u32x8)bx < unsigned(m.w)) & ((u32x8)by < unsigned(m.h)));
    // Mirrored inside the box: w - 1 - x is ~x + w.
    const i32x8 kx = ((bx ^ -int(m.flip_x)) + (m.flip_x ? m.w : 0)) & in;
    const i32x8 ky = ((by ^ -int(m.flip_y)) + (m.flip_y ? m.h : 0)) & in;
    const u32x8 tx = ((u32x8)kx * m.incx + m.incx / 2) >> 16;
    const u32x8 ty = ((u32x8)ky * m.incy + m.incy / 2) >> 16;
    return {(i32x8)(ty * unsigned(m.stride) + tx), in};
}

inline __attribute__((always_inline)) std::uint32_t trace1(int fx, int fy, const TurnedMap& m) {
    const int bx = fx >> 16, by = fy >> 16;
    if (unsigned(bx) >= unsigned(m.w) || unsigned(by) >= unsigned(m.h)) return 0;
    const unsigned kx = unsigned(m.flip_x ? m.w - 1 - bx : bx), ky = unsigned(m.flip_y ? m.h - 1 - by : by);
    return m.px[((ky * m.incy + m.incy / 2) >> 16) * unsigned(m.stride) + ((kx * m.incx + m.incx / 2) >> 16)];
}

template <bool Add>
inline __attribute__((always_inline)) void trace_blend(std::uint32_t* __restrict row, int x0, int x1,
                                                       int width, int sdx, int sdy, int icos, int isin,
                                                       const TurnedMap& map, std::uint32_t lit) {
    const TurnedMap m = map; // kept in registers: stores to the canvas cannot change it
    const i32x8 lane = {0, 1, 2, 3, 4, 5, 6, 7};
    const u32x8 litv = u32x8{} + lit;
    // Eight pixels from `at`, those of lanes not `active` left as they are.
    auto eight = [&](int at, const i32x8& fx, const i32x8& fy, const i32x8& active)
        __attribute__((always_inline)) {
        std::uint32_t* dst = row + at;
        u32x8 d;
        if (Add) {
            std::memcpy(&d, dst, sizeof d);
            // Light only where it can still brighten something.
            if (lit) {
                const i32x8 full = (i32x8)((d & litv) == litv);
                std::uint64_t w[4];
                std::memcpy(w, &full, sizeof w);
                if ((w[0] & w[1] & w[2] & w[3]) == ~0ull) return;
            }
        }
        const Traced8 t = trace8(fx, fy, m);
        u32x8 s;
        for (int k = 0; k < 8; ++k) s[k] = m.px[t.idx[k]];
        s &= (u32x8)(t.in & active);
        if (Add) {
            // Each byte clipped at 255.
            u8x32 sb, db;
            std::memcpy(&sb, &s, sizeof sb);
            std::memcpy(&db, &d, sizeof db);
            u8x32 r = db + sb;
            r |= (u8x32)(r < sb);
            std::memcpy(dst, &r, sizeof r);
        } else {
            // A clear texel blended normally leaves its pixel exactly as it was.
            blend8<false>(dst, s);
        }
    };
    i32x8 fx = sdx + lane * icos, fy = sdy + lane * isin;
    const i32x8 all = lane >= 0;
    int x = x0;
    for (; x + 8 <= x1; x += 8, fx += 8 * icos, fy += 8 * isin) eight(x, fx, fy, all);
    if (x == x1) return;
    if (width >= 8) {
        // The last few pixels as one more eight, moved left to stay on the row where it ends; every
        // pixel it covers is on this row, so no other band can be working on it.
        const int at = std::min(x, width - 8);
        const i32x8 px = at + lane, k = px - x0;
        eight(at, sdx + k * icos, sdy + k * isin, (px >= x) & (px < x1));
        return;
    }
    for (; x < x1; ++x) blend1<Add>(row + x, trace1(sdx + (x - x0) * icos, sdy + (x - x0) * isin, m));
}

// Makes a run of straight texels ready, in place, four at a time.
inline __attribute__((always_inline)) void ready_rows(std::uint32_t* t, int n, Paint p) {
    const bool mod = (p.r & p.g & p.b & p.a) != 255;
    const u16x8 m = {p.b, p.g, p.r, p.a, p.b, p.g, p.r, p.a};
    // Colour lanes are weighted by their pixel's alpha, the alpha lane by 255 (left as it is).
    const u16x8 colour_lanes = {0xFFFF, 0xFFFF, 0xFFFF, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0};
    const u16x8 alpha_lane = {0, 0, 0, 255, 0, 0, 0, 255};
    // The same eight at a time in wider steps (written out: vectors this wide cannot be handed
    // between functions on machines without AVX).
    const u16x16 m16 = __builtin_shufflevector(m, m, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7);
    const u16x16 colour16 =
        __builtin_shufflevector(colour_lanes, colour_lanes, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7);
    const u16x16 alpha16 =
        __builtin_shufflevector(alpha_lane, alpha_lane, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        u8x32 s;
        std::memcpy(&s, t + i, sizeof s);
        u16x16 lo = __builtin_convertvector(
                   __builtin_shufflevector(s, s, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                   u16x16),
               hi = __builtin_convertvector(__builtin_shufflevector(s, s, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                                                                    25, 26, 27, 28, 29, 30, 31),
                                            u16x16);
        if (mod) {
            lo *= m16, hi *= m16;
            lo = (lo + 1 + (lo >> 8)) >> 8, hi = (hi + 1 + (hi >> 8)) >> 8;
        }
        lo *= (__builtin_shufflevector(lo, lo, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15) &
               colour16) |
              alpha16;
        hi *= (__builtin_shufflevector(hi, hi, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15) &
               colour16) |
              alpha16;
        lo = (lo + 1 + (lo >> 8)) >> 8, hi = (hi + 1 + (hi >> 8)) >> 8;
        const u8x16 r0 = __builtin_convertvector(lo, u8x16), r1 = __builtin_convertvector(hi, u8x16);
        const u8x32 r =
            __builtin_shufflevector(r0, r1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
                                    19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
        std::memcpy(t + i, &r, sizeof r);
    }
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

inline __attribute__((always_inline)) void gather_rows(std::uint32_t* __restrict out, int n, int sdx, int sdy,
                                                       int icos, int isin, const TurnedMap& m) {
    const i32x8 lane = {0, 1, 2, 3, 4, 5, 6, 7};
    i32x8 fx = sdx + lane * icos, fy = sdy + lane * isin;
    int i = 0;
    for (; i + 8 <= n; i += 8, fx += 8 * icos, fy += 8 * isin) {
        const Traced8 t = trace8(fx, fy, m);
        for (int k = 0; k < 8; ++k) out[i + k] = m.px[t.idx[k]] & std::uint32_t(t.in[k]);
    }
    for (; i < n; ++i) out[i] = trace1(sdx + i * icos, sdy + i * isin, m);
}

struct Rows {
    void (*ready_run)(std::uint32_t*, int, Paint);
    void (*blend_over)(std::uint32_t*, const std::uint32_t*, int);
    void (*blend_add)(std::uint32_t*, const std::uint32_t*, int);
    void (*gather_turned)(std::uint32_t*, int, int, int, int, int, const TurnedMap&);
    void (*trace_over)(std::uint32_t*, int, int, int, int, int, int, int, const TurnedMap&);
    void (*trace_add)(std::uint32_t*, int, int, int, int, int, int, int, const TurnedMap&, std::uint32_t);
};

// The entry points of one build of the kernels, compiled for the instruction set TARGET names
// (nothing: the base one), and their table.
#define NA_ROW_BUILD(TARGET)                                                                                 \
    TARGET void ready_run(std::uint32_t* t, int n, Paint p) { ready_rows(t, n, p); }                         \
    TARGET void blend_over(std::uint32_t* dst, const std::uint32_t* ready, int n) {                          \
        blend_ready<false>(dst, ready, n);                                                                   \
    }                                                                                                        \
    TARGET void blend_add(std::uint32_t* dst, const std::uint32_t* ready, int n) {                           \
        blend_ready<true>(dst, ready, n);                                                                    \
    }                                                                                                        \
    TARGET void gather_turned(std::uint32_t* out, int n, int sdx, int sdy, int icos, int isin,               \
                              const TurnedMap& m) {                                                          \
        gather_rows(out, n, sdx, sdy, icos, isin, m);                                                        \
    }                                                                                                        \
    TARGET void trace_over(std::uint32_t* row, int x0, int x1, int width, int sdx, int sdy, int icos,        \
                           int isin, const TurnedMap& m) {                                                   \
        trace_blend<false>(row, x0, x1, width, sdx, sdy, icos, isin, m, 0);                                  \
    }                                                                                                        \
    TARGET void trace_add(std::uint32_t* row, int x0, int x1, int width, int sdx, int sdy, int icos,         \
                          int isin, const TurnedMap& m, std::uint32_t lit) {                                 \
        trace_blend<true>(row, x0, x1, width, sdx, sdy, icos, isin, m, lit);                                 \
    }                                                                                                        \
    constexpr Rows rows{ready_run, blend_over, blend_add, gather_turned, trace_over, trace_add};

namespace portable {
NA_ROW_BUILD()
} // namespace portable

// A build for wider vectors where the processor may have them. The target attribute needs nothing
// of the loader (target_clones needs ifunc, which MinGW and WebAssembly lack).
#if defined(__x86_64__) && defined(__GNUC__)
namespace avx2 {
NA_ROW_BUILD(__attribute__((target("avx2"))))
} // namespace avx2
const Rows* wide_rows() {
    __builtin_cpu_init(); // this may run before the C runtime's own constructors have asked
    return __builtin_cpu_supports("avx2") ? &avx2::rows : nullptr;
}
#else
const Rows* wide_rows() { return nullptr; }
#endif

const Rows* const wide = wide_rows();
const Rows* active = wide ? wide : &portable::rows;

} // namespace

bool wide_rows_available() { return wide != nullptr; }
void use_wide_rows(bool on) { active = on && wide ? wide : &portable::rows; }

void ready_run(std::uint32_t* t, int n, Paint p) { active->ready_run(t, n, p); }
void blend_over(std::uint32_t* dst, const std::uint32_t* ready, int n) { active->blend_over(dst, ready, n); }
void blend_add(std::uint32_t* dst, const std::uint32_t* ready, int n) { active->blend_add(dst, ready, n); }
void gather_turned(std::uint32_t* out, int n, int sdx, int sdy, int icos, int isin, const TurnedMap& m) {
    active->gather_turned(out, n, sdx, sdy, icos, isin, m);
}
void trace_over(std::uint32_t* row, int x0, int x1, int width, int sdx, int sdy, int icos, int isin,
                const TurnedMap& m) {
    active->trace_over(row, x0, x1, width, sdx, sdy, icos, isin, m);
}
void trace_add(std::uint32_t* row, int x0, int x1, int width, int sdx, int sdy, int icos, int isin,
               const TurnedMap& m, std::uint32_t lit) {
    active->trace_add(row, x0, x1, width, sdx, sdy, icos, isin, m, lit);
}

} // namespace rt::kernel
