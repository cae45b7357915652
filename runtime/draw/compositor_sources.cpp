// The compositor's sources: ready (tinted, alpha-weighted) copies of images kept for images drawn
// again in the same paint, and how far an image's ink reaches.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "base/band_pool.h"
#include "draw/compositor_list.h"

namespace rt::comp {

using kernel::ready_run;

namespace {

// Images drawn again with the same paint (sprites, the night sheet, text, particles of one colour)
// keep their ready texels: one kept rectangle per image region and paint.
struct Kept {
    std::unique_ptr<std::uint32_t[]> px; // not cleared first: every texel is written when made
    std::size_t words = 0;
    bool opaque = false;    // every ready texel has alpha 255
    double reach = 0;       // how far from the middle its ready ink reaches
    std::uint64_t used = 0; // the last list that drew it
    // Small copies are made by the band threads, which measure them too (opaque and reach are
    // those of `later` once it is made).
    std::unique_ptr<LaterReady> later;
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
// An image region, whatever its paint.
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
struct KeptStore {
    std::unordered_map<KeptKey, Kept, KeptHash> map;
    // Regions and paints drawn before, and the list they were last drawn in.
    std::unordered_map<KeptKey, std::uint64_t, KeptHash> seen;
    // Ready texels made for one list alone, and which list.
    std::unordered_map<KeptKey, Source, KeptHash> made;
    std::uint64_t made_in = 0;
    std::size_t words = 0;
    // The paint a big region was last kept in: a sheet whose tint drifts gets its next copy made
    // in the memory of the one before.
    std::unordered_map<InkKey, KeptKey, InkHash> last_paint;
    // How far the ink of image regions reaches, as drawn straight from the image.
    std::unordered_map<InkKey, double, InkHash> ink_reach;
    // The copies drawn lately, found again without searching the map: its nodes stay where they
    // are until erased, and every erase starts a new epoch, which forgets them all.
    struct Recent {
        KeptKey key;
        std::uint64_t epoch = 0;   // of the map it was found in
        std::uint64_t stamped = 0; // the list its copy was last marked used in
        Kept* kept = nullptr;
        bool made = false; // `ready` holds the copy's source for good
        Source ready;
    };
    static constexpr std::size_t kRecent = 1024;
    std::vector<Recent> recent = std::vector<Recent>(kRecent);
    std::uint64_t epoch = 1;
    Recent& recent_for(const KeptKey& key) {
        // Widened first: a 32-bit size_t (WebAssembly) cannot be shifted by 41.
        const std::uint64_t h = KeptHash{}(key);
        return recent[std::size_t((h ^ (h >> 23) ^ (h >> 41)) & (kRecent - 1))];
    }
    void forget_recent() { ++epoch; }
};
constexpr std::size_t kReuseWordsMin = std::size_t(1) << 16;
KeptStore& kept() {
    static KeptStore k;
    return k;
}
constexpr std::size_t kKeptWordsMax = std::size_t(16) << 20; // 64 MB of ready texels at most

// How far from the middle of a w x h block of texels those with some bit of `ink` set reach, corners
// included, in texels. In each row the farthest such texel is its first or its last.
double reach_of(const std::uint32_t* px, std::size_t stride, int w, int h, std::uint32_t ink) {
    double r2 = 0;
    const double mx = w / 2.0, my = h / 2.0;
    auto far = [&](int x) { return std::max(std::abs(x - mx), std::abs(x + 1 - mx)); };
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = px + std::size_t(y) * stride;
        int a = 0, b = w - 1;
        while (a < w && !(row[a] & ink)) ++a;
        if (a == w) continue;
        while (!(row[b] & ink)) --b;
        const double dx = std::max(far(a), far(b)), dy = std::max(std::abs(y - my), std::abs(y + 1 - my));
        r2 = std::max(r2, dx * dx + dy * dy);
    }
    return std::sqrt(r2);
}

constexpr std::size_t kSharedWordsMin = std::size_t(1) << 16;

struct Made {
    bool opaque;  // every texel came out with alpha 255
    double reach; // how far its ready ink (texels not 0) reaches
};

// Rows [y0, y1) of a region (its corner at `from`, `stride` words a row, `w` wide) made ready for
// paint `p` into `out`, `w` words a row; returns the alpha bits they all share.
std::uint32_t ready_rows(const std::uint32_t* from, std::size_t stride, int w, Paint p, std::uint32_t* out,
                         int y0, int y1) {
    std::uint32_t all = 0xFF000000u;
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = out + std::size_t(y) * std::size_t(w);
        std::memcpy(row, from + std::size_t(y) * stride, std::size_t(w) * 4);
        ready_run(row, w, p);
        for (int x = 0; x < w; ++x) all &= row[x];
    }
    return all;
}

// What ready texels `out` (w by h) are, from the alpha bits they all share.
Made measured(std::uint32_t all, const std::uint32_t* out, int w, int h) {
    const bool opaque = (all >> 24) == 255;
    return {opaque, opaque ? std::hypot(w / 2.0, h / 2.0) : reach_of(out, std::size_t(w), w, h, ~0u)};
}

// Makes rows of `src` ready into `out`, `src.w` words a row.
Made make_ready(const ImageView& img, SrcRect src, Paint p, std::uint32_t* out) {
    const std::uint32_t* from = img.row(src.y) + src.x;
    const std::size_t stride = std::size_t(img.w);
    std::uint32_t all = 0xFF000000u;
    if (std::size_t(src.w) * std::size_t(src.h) < kSharedWordsMin || bands_threads() == 1) {
        all = ready_rows(from, stride, src.w, p, out, 0, src.h);
    } else {
        // A big sheet (the night's, whenever its tint moves) is made by the band threads together.
        constexpr int kParts = 32;
        std::array<std::uint32_t, kParts> part{};
        bands_run(kParts, [&](int i) {
            part[std::size_t(i)] =
                ready_rows(from, stride, src.w, p, out, src.h * i / kParts, src.h * (i + 1) / kParts);
        });
        for (std::uint32_t a : part) all &= a;
    }
    return measured(all, out, src.w, src.h);
}

// Ready texels of `src` in paint `p` to be made into `out` by a band thread, measured if `measure`.
void later_begin(LaterReady& later, SrcRect src, Paint p, std::uint32_t* out, bool measure) {
    later.state.store(0, std::memory_order_relaxed);
    later.w = src.w, later.h = src.h, later.p = p, later.out = out, later.measure = measure;
    later.from = nullptr;
}

// A draw's source from ready texels to come: those texels once made, else the image, which it
// then also names as where they are made from (the same image, perhaps moved since the last list).
Source later_source(const Source& straight, LaterReady& later, const ImageView& img, SrcRect src) {
    if (later.state.load(std::memory_order_acquire) == 2)
        return {later.out, src.w, 0, 0, true, later.opaque, later.reach};
    // Band threads still finishing the list before may be reading where it is made from.
    if (const std::uint32_t* from = img.row(src.y) + src.x; later.from != from || later.stride != img.w) {
        if (later.from) finish_composing();
        later.from = from, later.stride = img.w;
    }
    Source s = straight;
    s.later = &later;
    return s;
}

} // namespace

Source source_for(const ImageView& img, SrcRect src, long long area, Paint p) {
    KeptStore& ks = kept();
    const KeptKey key{img.id, src.x, src.y, src.w, src.h, argb(p.r, p.g, p.b, p.a), p.add};
    DrawList& l = list();
    const Source straight{img.px, img.w, src.x, src.y, false};
    KeptStore::Recent& r = ks.recent_for(key);
    if (r.epoch != ks.epoch || !(r.key == key)) {
        auto it = ks.map.find(key);
        if (it != ks.map.end()) r = {key, ks.epoch, 0, &it->second, false, {}};
    }
    if (r.epoch == ks.epoch && r.key == key) {
        if (r.stamped != l.gen) r.kept->used = l.gen, r.stamped = l.gen;
        if (r.made) return r.ready;
        const Kept& k = *r.kept;
        const Source s = k.later ? later_source(straight, *k.later, img, src)
                                 : Source{k.px.get(), src.w, 0, 0, true, k.opaque, k.reach};
        if (s.ready) r.made = true, r.ready = s;
        return s;
    }
    const std::size_t words = std::size_t(src.w) * std::size_t(src.h);
    if (ks.made_in != l.gen) ks.made.clear(), ks.made_in = l.gen;
    if (auto m = ks.made.find(key); m != ks.made.end()) return m->second;
    // Kept for good once drawn in two lists: the same sprite in the same paint, frame after frame.
    // Drawn in this list alone so far (a fading particle's paint rarely comes back, though a burst's
    // particles share it), its ready texels are made for this list only, where the draw covers at
    // least four times the texels or the texels are drawn again.
    auto [at, fresh] = ks.seen.try_emplace(key, l.gen);
    const bool before = !fresh && at->second != l.gen, again = !fresh && !before;
    at->second = l.gen;
    if (ks.seen.size() > 65536) ks.seen.clear();
    if (!before) {
        if (again ? area * 4 < (long long)words : area < (long long)words * 4) return straight;
        std::uint32_t* out = l.ready().take(words);
        LaterReady* later = out ? l.later().take(1) : nullptr;
        if (!later) return straight;
        later_begin(*later, src, p, out, false);
        return ks.made[key] = later_source(straight, *later, img, src);
    }
    if (area * 4 < (long long)words) return straight;
    if (ks.words + words > kKeptWordsMax) {
        // Full: the copies not drawn in this list or the one before (a frame's, mostly) go, all of
        // them if that is not enough, once the waiting draws that may read them are done.
        const std::uint64_t now = l.gen;
        flush_list();
        ks.forget_recent();
        for (auto k = ks.map.begin(); k != ks.map.end();)
            if (k->second.used + 1 < now)
                ks.words -= k->second.words, k = ks.map.erase(k);
            else
                ++k;
        if (ks.words + words > kKeptWordsMax) ks.map.clear(), ks.words = 0;
    }
    std::unique_ptr<std::uint32_t[]> memory;
    if (words >= kReuseWordsMin) {
        auto [last, fresh_region] =
            ks.last_paint.try_emplace(InkKey{img.id, src.x, src.y, src.w, src.h}, key);
        // Unless a waiting draw reads it; once the band threads are done with it, if they may not be.
        if (auto old = fresh_region ? ks.map.end() : ks.map.find(last->second);
            old != ks.map.end() && old->second.used != l.gen) {
            if (composing_list(old->second.used)) finish_composing();
            memory = std::move(old->second.px);
            ks.words -= old->second.words;
            ks.map.erase(old);
            ks.forget_recent();
        }
        last->second = key;
    }
    Kept& k = ks.map[key];
    k.used = l.gen;
    ks.words += words;
    k.px = memory ? std::move(memory) : std::unique_ptr<std::uint32_t[]>(new std::uint32_t[words]);
    k.words = words;
    if (words < kSharedWordsMin) {
        if (!k.later) k.later = std::make_unique<LaterReady>();
        later_begin(*k.later, src, p, k.px.get(), true);
        return later_source(straight, *k.later, img, src);
    }
    k.later.reset();
    const Made made = make_ready(img, src, p, k.px.get());
    k.opaque = made.opaque, k.reach = made.reach;
    return {k.px.get(), src.w, 0, 0, true, k.opaque, k.reach};
}

DrawnFrom band_source(const DrawnFrom& s) {
    LaterReady* later = s.later;
    if (!later) return s;
    int state = later->state.load(std::memory_order_acquire);
    if (state == 0 && later->state.compare_exchange_strong(state, 1, std::memory_order_acquire)) {
        const std::uint32_t all =
            ready_rows(later->from, std::size_t(later->stride), later->w, later->p, later->out, 0, later->h);
        if (later->measure) {
            const Made made = measured(all, later->out, later->w, later->h);
            later->opaque = made.opaque, later->reach = made.reach;
        }
        later->state.store(2, std::memory_order_release);
        state = 2;
    }
    if (state != 2) return s; // another thread is making them: the image gives the same pixels
    DrawnFrom made = s;
    made.px = later->out, made.stride = later->w, made.x0 = 0, made.y0 = 0, made.ready = true;
    made.later = nullptr;
    return made;
}

double ink_reach(const ImageView& img, SrcRect src) {
    auto& reach = kept().ink_reach;
    const InkKey key{img.id, src.x, src.y, src.w, src.h};
    if (auto it = reach.find(key); it != reach.end()) return it->second;
    if (reach.size() > 4096) reach.clear();
    return reach[key] = reach_of(img.row(src.y) + src.x, std::size_t(img.w), src.w, src.h, 0xFF000000u);
}

void forget_kept() {
    kept().forget_recent();
    kept().map.clear();
    kept().seen.clear();
    kept().made.clear();
    kept().last_paint.clear();
    kept().words = 0;
}

} // namespace rt::comp
