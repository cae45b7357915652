// Sharp scaling in fixed point. Through a whole multiple k of the source, a smooth sample between two
// enlarged pixels mixes two different source pixels only where it straddles the edge of one; so
// each output column and row needs one source index and one weight, worked out once per size.
#include "draw/sharp_scale.h"

#include "base/band_pool.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

} // namespace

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

void SharpScaler::scale(const std::uint32_t* src, int src_pitch, int src_w, int src_h, std::uint32_t* dst,
                        int dst_pitch, int dst_w, int dst_h, int whole, int parts) {
    if (src_w <= 0 || src_h <= 0 || dst_w <= 0 || dst_h <= 0) return;
    whole = std::max(whole, 1);
    if (src_w != src_w_ || src_h != src_h_ || dst_w != dst_w_ || dst_h != dst_h_ || whole != whole_) {
        taps(cols_, src_w, dst_w, whole);
        taps(rows_, src_h, dst_h, whole);
        src_w_ = src_w, src_h_ = src_h, dst_w_ = dst_w, dst_h_ = dst_h, whole_ = whole;
    }
    // About a quarter of a million pixels a run: a full screen of 1366 x 768 takes four threads,
    // one of 3440 x 1440 sixteen runs on all there are.
    constexpr long long kPixelsPerPart = 250000;
    if (parts <= 0) parts = int(std::clamp((long long)dst_w * dst_h / kPixelsPerPart, 1LL, 16LL));
    parts = std::min(parts, dst_h);
    const std::size_t room = std::size_t(src_w) + 1;
    rows_made_.resize(room * std::size_t(parts));
    auto run = [&](int p) {
        scale_rows(src, src_pitch, dst, dst_pitch, dst_h * p / parts, dst_h * (p + 1) / parts,
                   rows_made_.data() + room * std::size_t(p));
    };
    if (parts == 1)
        run(0);
    else
        bands_run(parts, run, parts);
}

void SharpScaler::scale_rows(const std::uint32_t* src, int src_pitch, std::uint32_t* dst, int dst_pitch,
                             int y0, int y1, std::uint32_t* row) const {
    const int src_w = src_w_, src_h = src_h_, dst_w = dst_w_;
    int made_first = -1;
    std::uint32_t made_weight = 0;
    for (int y = y0; y < y1; ++y) {
        const Tap ty = rows_[std::size_t(y)];
        std::uint32_t* out =
            reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(dst) + std::ptrdiff_t(y) * dst_pitch);
        // Enlarging repeats rows: a row sampling what the one above sampled is that row again.
        if (y > y0 && ty.first == rows_[std::size_t(y - 1)].first &&
            ty.weight == rows_[std::size_t(y - 1)].weight) {
            std::memcpy(out, reinterpret_cast<const char*>(out) - dst_pitch, std::size_t(dst_w) * 4);
            continue;
        }
        // The source row this output row samples: one row as it is, or two mixed (kept for the rows
        // that follow while they sample the same).
        const std::uint32_t* line = row_at(src, src_pitch, ty.first);
        if (ty.weight) {
            if (made_first != ty.first || made_weight != ty.weight) {
                const std::uint32_t* below = row_at(src, src_pitch, std::min(ty.first + 1, src_h - 1));
                for (int x = 0; x < src_w; ++x) row[x] = mix(line[x], below[x], ty.weight);
                made_first = ty.first, made_weight = ty.weight;
            }
            line = row;
        }
        const Tap* t = cols_.data();
        for (int x = 0; x < dst_w; ++x) {
            const int a = t[x].first;
            out[x] = t[x].weight ? mix(line[a], line[std::min(a + 1, src_w - 1)], t[x].weight) : line[a];
        }
    }
}

} // namespace rt
