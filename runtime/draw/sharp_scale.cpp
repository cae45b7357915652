// Sharp scaling in fixed point. Through a whole multiple k of the source, a smooth sample between two
// enlarged pixels mixes two different source pixels only where it straddles the edge of one; so
// each output column and row needs one source index and one weight, worked out once per size.
#include "draw/sharp_scale.h"

#include "base/band_pool.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt {
namespace {

// Mixes two pixels, all four channels at once in two 16-bit lanes each: w of b, 256 - w of a.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t iw = 256 - w;
    const std::uint32_t rb = ((a & 0x00ff00ffu) * iw + (b & 0x00ff00ffu) * w) >> 8 & 0x00ff00ffu;
    const std::uint32_t ag = ((a >> 8 & 0x00ff00ffu) * iw + (b >> 8 & 0x00ff00ffu) * w) & 0xff00ff00u;
    return rb | ag;
}

inline const std::uint32_t* row_at(const std::uint32_t* base, int pitch, int y) {
    return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const char*>(base) +
                                                  std::ptrdiff_t(y) * pitch);
}

inline std::uint32_t* row_at(std::uint32_t* base, int pitch, int y) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(base) + std::ptrdiff_t(y) * pitch);
}

// One source row written `K` times over along an output row: n source pixels, n * K output pixels.
template <int K> void widen(const std::uint32_t* in, std::uint32_t* out, int n) {
    int x = 0;
#if defined(__SSE2__)
    // Four source pixels a time, spread over K vectors of four output pixels.
    for (; x + 4 <= n; x += 4, out += 4 * K) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        auto put = [&](int i, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(out) + i, v); };
        if constexpr (K == 2) {
            put(0, _mm_unpacklo_epi32(p, p)), put(1, _mm_unpackhi_epi32(p, p));
        } else if constexpr (K == 3) {
            put(0, _mm_shuffle_epi32(p, 0x40)), put(1, _mm_shuffle_epi32(p, 0xA5));
            put(2, _mm_shuffle_epi32(p, 0xFE));
        } else {
            put(0, _mm_shuffle_epi32(p, 0x00)), put(1, _mm_shuffle_epi32(p, 0x55));
            put(2, _mm_shuffle_epi32(p, 0xAA)), put(3, _mm_shuffle_epi32(p, 0xFF));
        }
    }
#endif
    for (; x < n; ++x)
        for (int j = 0; j < K; ++j) *out++ = in[x];
}

void widen_any(const std::uint32_t* in, std::uint32_t* out, int n, int k) {
    switch (k) {
    case 1:
        std::memcpy(out, in, std::size_t(n) * 4);
        break;
    case 2:
        widen<2>(in, out, n);
        break;
    case 3:
        widen<3>(in, out, n);
        break;
    case 4:
        widen<4>(in, out, n);
        break;
    default:
        for (int x = 0; x < n; ++x)
            for (int j = 0; j < k; ++j) *out++ = in[x];
    }
}

} // namespace

void enlarge_whole(const std::uint32_t* src, int src_pitch, int x0, int y0, int x1, int y1,
                   std::uint32_t* dst, int dst_pitch, int whole) {
    if (x0 >= x1 || y0 >= y1 || whole < 1) return;
    const std::size_t bytes = std::size_t(x1 - x0) * std::size_t(whole) * 4;
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* first = row_at(dst, dst_pitch, y * whole) + std::ptrdiff_t(x0) * whole;
        widen_any(row_at(src, src_pitch, y) + x0, first, x1 - x0, whole);
        // The other rows of the enlarged pixel are that row again.
        for (int r = 1; r < whole; ++r)
            std::memcpy(row_at(dst, dst_pitch, y * whole + r) + std::ptrdiff_t(x0) * whole, first, bytes);
    }
}

void SharpScaler::taps(std::vector<Tap>& out, int src, int dst, int whole) {
    out.resize(std::size_t(dst));
    const int big = src * whole; // the enlarged size the smooth step starts from
    for (int o = 0; o < dst; ++o) {
        // The output pixel's centre in the enlarged picture, between enlarged pixels i and i + 1.
        const double s = std::max(0.0, (o + 0.5) * big / dst - 0.5);
        const int i = std::min(int(s), big - 1), next = std::min(i + 1, big - 1);
        const int a = i / whole, b = next / whole;
        const std::uint32_t w = a == b ? 0 : std::uint32_t(std::lround((s - i) * 256));
        out[std::size_t(o)] = {a, std::min(w, 256u)};
    }
}

void SharpScaler::prepare(int src_w, int src_h, int dst_w, int dst_h, int whole) {
    whole = std::max(whole, 1);
    if (src_w == src_w_ && src_h == src_h_ && dst_w == dst_w_ && dst_h == dst_h_ && whole == whole_) return;
    taps(cols_, src_w, dst_w, whole);
    taps(rows_, src_h, dst_h, whole);
    src_w_ = src_w, src_h_ = src_h, dst_w_ = dst_w, dst_h_ = dst_h, whole_ = whole;
}

void SharpScaler::reach(bool rows, int s0, int s1, int& o0, int& o1) const {
    const std::vector<Tap>& t = rows ? rows_ : cols_;
    // An output pixel samples its first source pixel and, with a weight, the next one; the taps rise
    // with the output, so the pixels reaching [s0, s1) are one run.
    auto samples_below = [&](const Tap& tap, int s) { return tap.first + (tap.weight ? 1 : 0) < s; };
    auto first =
        std::partition_point(t.begin(), t.end(), [&](const Tap& tap) { return samples_below(tap, s0); });
    auto last = std::partition_point(first, t.end(), [&](const Tap& tap) { return tap.first < s1; });
    o0 = int(first - t.begin()), o1 = int(last - t.begin());
}

void SharpScaler::scale(const std::uint32_t* src, int src_pitch, int src_w, int src_h, std::uint32_t* dst,
                        int dst_pitch, int dst_w, int dst_h, int whole, int parts) {
    if (src_w <= 0 || src_h <= 0 || dst_w <= 0 || dst_h <= 0) return;
    prepare(src_w, src_h, dst_w, dst_h, whole);
    // About a quarter of a million pixels a run: a full screen of 1366 x 768 takes four threads,
    // one of 3440 x 1440 sixteen runs on all there are.
    constexpr long long kPixelsPerPart = 250000;
    if (parts <= 0) parts = int(std::clamp((long long)dst_w * dst_h / kPixelsPerPart, 1LL, 16LL));
    parts = std::min(parts, dst_h);
    const std::size_t room = std::size_t(src_w) + 1;
    rows_made_.resize(room * std::size_t(parts));
    auto run = [&](int p) {
        scale_rows(src, src_pitch, dst, dst_pitch, 0, dst_w, dst_h * p / parts, dst_h * (p + 1) / parts,
                   rows_made_.data() + room * std::size_t(p));
    };
    if (parts == 1)
        run(0);
    else
        bands_run(parts, run, parts);
}

void SharpScaler::scale_part(const std::uint32_t* src, int src_pitch, std::uint32_t* dst, int dst_pitch,
                             int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, dst_w_), y1 = std::min(y1, dst_h_);
    if (x0 >= x1 || y0 >= y1) return;
    rows_made_.resize(std::max(rows_made_.size(), std::size_t(src_w_) + 1));
    scale_rows(src, src_pitch, dst, dst_pitch, x0, x1, y0, y1, rows_made_.data());
}

void SharpScaler::scale_rows(const std::uint32_t* src, int src_pitch, std::uint32_t* dst, int dst_pitch,
                             int x0, int x1, int y0, int y1, std::uint32_t* row) const {
    const int src_w = src_w_, src_h = src_h_;
    // The source columns these output columns sample, the only ones a blended row needs.
    const int sx0 = cols_[std::size_t(x0)].first, sx1 = std::min(cols_[std::size_t(x1 - 1)].first + 2, src_w);
    int made_first = -1;
    std::uint32_t made_weight = 0;
    for (int y = y0; y < y1; ++y) {
        const Tap ty = rows_[std::size_t(y)];
        std::uint32_t* out =
            reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(dst) + std::ptrdiff_t(y) * dst_pitch);
        // Enlarging repeats rows: a row sampling what the one above sampled is that row again.
        if (y > y0 && ty.first == rows_[std::size_t(y - 1)].first &&
            ty.weight == rows_[std::size_t(y - 1)].weight) {
            std::memcpy(out + x0, reinterpret_cast<const char*>(out + x0) - dst_pitch,
                        std::size_t(x1 - x0) * 4);
            continue;
        }
        // The source row this output row samples: one row as it is, or two mixed (kept for the rows
        // that follow while they sample the same).
        const std::uint32_t* line = row_at(src, src_pitch, ty.first);
        if (ty.weight) {
            if (made_first != ty.first || made_weight != ty.weight) {
                const std::uint32_t* below = row_at(src, src_pitch, std::min(ty.first + 1, src_h - 1));
                for (int x = sx0; x < sx1; ++x) row[x] = mix(line[x], below[x], ty.weight);
                made_first = ty.first, made_weight = ty.weight;
            }
            line = row;
        }
        const Tap* t = cols_.data();
        for (int x = x0; x < x1; ++x) {
            const int a = t[x].first;
            out[x] = t[x].weight ? mix(line[a], line[std::min(a + 1, src_w - 1)], t[x].weight) : line[a];
        }
    }
}

} // namespace rt
