// The compositor's row kernels, a few pixels at a time.
#include "compositor_kernels.h"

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

// On x86-64 the row kernels are also built for AVX2 and picked when the processor has it; every
// other machine, and older x86 ones, run the same code built for the base instruction set.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define NA_ROW_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define NA_ROW_KERNEL
#endif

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

} // namespace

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

NA_ROW_KERNEL void blend_over(std::uint32_t* dst, const std::uint32_t* ready, int n) {
    blend_ready<false>(dst, ready, n);
}
NA_ROW_KERNEL void blend_add(std::uint32_t* dst, const std::uint32_t* ready, int n) {
    blend_ready<true>(dst, ready, n);
}

NA_ROW_KERNEL void gather_turned(std::uint32_t* __restrict out, int n, int sdx, int sdy, int icos, int isin,
                                 int w, int h, const std::uint32_t* __restrict px,
                                 const int* __restrict rowoff, const int* __restrict col) {
    using i32x8 = std::int32_t __attribute__((vector_size(32)));
    using u32x8 = std::uint32_t __attribute__((vector_size(32)));
    const i32x8 lane = {0, 1, 2, 3, 4, 5, 6, 7};
    i32x8 fx = sdx + lane * icos, fy = sdy + lane * isin;
    const u32x8 uw = {unsigned(w), unsigned(w), unsigned(w), unsigned(w),
                      unsigned(w), unsigned(w), unsigned(w), unsigned(w)};
    const u32x8 uh = {unsigned(h), unsigned(h), unsigned(h), unsigned(h),
                      unsigned(h), unsigned(h), unsigned(h), unsigned(h)};
    int i = 0;
    for (; i + 8 <= n; i += 8, fx += 8 * icos, fy += 8 * isin) {
        const u32x8 x = (u32x8)(fx >> 16), y = (u32x8)(fy >> 16);
        const i32x8 in = (i32x8)((x < uw) & (y < uh));
        // Outside the box, texel (0, 0) is read and then dropped, so the loads need no branch.
        const i32x8 xi = (i32x8)x & in, yi = (i32x8)y & in;
        for (int k = 0; k < 8; ++k) out[i + k] = px[rowoff[yi[k]] + col[xi[k]]] & std::uint32_t(in[k]);
    }
    for (; i < n; ++i) {
        const int x = (sdx + i * icos) >> 16, y = (sdy + i * isin) >> 16;
        const bool inside = (unsigned(x) < unsigned(w)) & (unsigned(y) < unsigned(h));
        const std::uint32_t t = px[rowoff[inside ? y : 0] + col[inside ? x : 0]];
        out[i] = inside ? t : 0;
    }
}

NA_ROW_KERNEL int skip_full(const std::uint32_t* d, int from, int to, std::uint32_t mask) {
    const u32x4 m = {mask, mask, mask, mask};
    int x = from;
    for (; x + 8 <= to; x += 8) {
        u32x4 a, b;
        std::memcpy(&a, d + x, sizeof a);
        std::memcpy(&b, d + x + 4, sizeof b);
        const u32x4 full = ((a & m) == m) & ((b & m) == m);
        std::uint64_t w[2];
        std::memcpy(w, &full, sizeof w);
        if ((w[0] & w[1]) != ~0ull) break;
    }
    while (x < to && (d[x] & mask) == mask) ++x;
    return x;
}

NA_ROW_KERNEL int skip_open(const std::uint32_t* d, int from, int to, std::uint32_t mask) {
    const u32x4 m = {mask, mask, mask, mask};
    int x = from;
    for (; x + 8 <= to; x += 8) {
        u32x4 a, b;
        std::memcpy(&a, d + x, sizeof a);
        std::memcpy(&b, d + x + 4, sizeof b);
        const u32x4 full = ((a & m) == m) | ((b & m) == m);
        std::uint64_t w[2];
        std::memcpy(w, &full, sizeof w);
        if ((w[0] | w[1]) != 0) break;
    }
    while (x < to && (d[x] & mask) != mask) ++x;
    return x;
}

} // namespace rt::kernel
