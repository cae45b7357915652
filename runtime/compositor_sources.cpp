// The compositor's sources: ready (tinted, alpha-weighted) copies of images kept for images drawn
// again in the same paint, and how far an image's ink reaches.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "compositor_list.h"

namespace rt::comp {

using kernel::ready_run;

namespace {

// Images drawn again with the same paint (sprites, the night sheet, text, particles of one colour)
// keep their ready texels: one kept rectangle per image region and paint.
struct Kept {
    std::vector<std::uint32_t> px;
    bool opaque = false; // every ready texel has alpha 255
};
struct KeptKey {
    std::uint64_t id;
    int x, y, w, h;
    std::uint32_t paint; // r, g, b, a
    bool add;
    bool operator==(const KeptKey&) const = default;
};
struct KeptHash {
    std::size_t operator()(const KeptKey& k) const {
        return std::size_t(k.id * 0x9E3779B97F4A7C15ull) ^
               std::size_t(unsigned(k.x) * 73856093u ^ unsigned(k.y) * 19349663u) ^
               std::size_t(unsigned(k.w) * 83492791u ^ unsigned(k.h)) ^
               std::size_t(std::uint64_t(k.paint) * 0xC2B2AE3D27D4EB4Full);
    }
};
struct KeptStore {
    std::unordered_map<KeptKey, Kept, KeptHash> map;
    std::unordered_set<KeptKey, KeptHash> seen; // regions and paints drawn before
    std::size_t words = 0;
};
KeptStore& kept() {
    static KeptStore k;
    return k;
}
constexpr std::size_t kKeptWordsMax = std::size_t(16) << 20; // 64 MB of ready texels at most

// How far from the middle of an image region its ink reaches (texels of alpha above 0, corners
// included), in texels; measured once per region.
struct InkKey {
    std::uint64_t id;
    int x, y, w, h;
    bool operator==(const InkKey&) const = default;
};
struct InkHash {
    std::size_t operator()(const InkKey& k) const {
        return std::size_t(k.id * 0x9E3779B97F4A7C15ull) ^
               std::size_t(unsigned(k.x) * 73856093u ^ unsigned(k.y) * 19349663u) ^
               std::size_t(unsigned(k.w) * 83492791u ^ unsigned(k.h));
    }
};
// Makes rows of `src` ready into `out`, `src.w` words a row; says whether all came out opaque.
bool make_ready(const Image& img, SrcRect src, Paint p, std::uint32_t* out) {
    std::uint32_t all = 0xFF000000u;
    for (int y = 0; y < src.h; ++y) {
        std::uint32_t* row = out + std::size_t(y) * std::size_t(src.w);
        std::memcpy(row, img.row(src.y + y) + src.x, std::size_t(src.w) * 4);
        ready_run(row, src.w, p);
        for (int x = 0; x < src.w; ++x) all &= row[x];
    }
    return (all >> 24) == 255;
}

} // namespace

Source source_for(const Image& img, SrcRect src, long long area, Paint p) {
    KeptStore& ks = kept();
    const KeptKey key{img.id, src.x, src.y, src.w, src.h, argb(p.r, p.g, p.b, p.a), p.add};
    auto it = ks.map.find(key);
    if (it != ks.map.end()) return {it->second.px.data(), src.w, 0, 0, true, it->second.opaque};
    const Source straight{img.px.data(), img.w, src.x, src.y, false};
    const std::size_t words = std::size_t(src.w) * std::size_t(src.h);
    // Kept for good once seen twice: the same sprite in the same paint, frame after frame. Seen once
    // (a fading particle's paint rarely comes back), ready texels are made for this list only, and
    // only where the draw covers at least four times the texels.
    const bool again = !ks.seen.insert(key).second;
    if (ks.seen.size() > 65536) ks.seen.clear();
    if (!again) {
        if (area < (long long)words * 4) return straight;
        std::uint32_t* out = list().ready.take(words);
        if (!out) return straight;
        const bool opaque = make_ready(img, src, p, out);
        return {out, src.w, 0, 0, true, opaque};
    }
    if (area * 4 < (long long)words) return straight;
    if (ks.words + words > kKeptWordsMax) {
        flush_list(); // waiting draws may read what is about to go
        ks.map.clear(), ks.words = 0;
    }
    Kept& k = ks.map[key];
    ks.words += words;
    k.px.resize(words);
    k.opaque = make_ready(img, src, p, k.px.data());
    return {k.px.data(), src.w, 0, 0, true, k.opaque};
}

double ink_reach(const Image& img, SrcRect src) {
    static std::unordered_map<InkKey, double, InkHash> reach;
    const InkKey key{img.id, src.x, src.y, src.w, src.h};
    if (auto it = reach.find(key); it != reach.end()) return it->second;
    if (reach.size() > 4096) reach.clear();
    double r2 = 0;
    const double mx = src.w / 2.0, my = src.h / 2.0;
    for (int y = 0; y < src.h; ++y) {
        const std::uint32_t* row = img.row(src.y + y) + src.x;
        const double dy = std::max(std::abs(y - my), std::abs(y + 1 - my));
        for (int x = 0; x < src.w; ++x) {
            if (!(row[x] >> 24)) continue;
            const double dx = std::max(std::abs(x - mx), std::abs(x + 1 - mx));
            r2 = std::max(r2, dx * dx + dy * dy);
        }
    }
    return reach[key] = std::sqrt(r2);
}

void forget_kept() {
    kept().map.clear();
    kept().seen.clear();
    kept().words = 0;
}

} // namespace rt::comp
