// Software compositing onto ARGB8888 canvases. Each draw is checked and prepared when it is made
// (its source texels, sampling tables and turned extent) and kept in a list; the list is then worked
// band by band of canvas rows, on a few threads, every band taking the draws in the order they were
// made. A band stays in the processor's nearer caches while all its draws pass over it, and every
// pixel meets the same draws in the same order as when drawn one by one, so the picture is exactly
// that. Nothing is done for what cannot change a pixel: texels of alpha 0, fully clear runs, light
// added to pixels already full, and the parts of a draw off the canvas.
#include "compositor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "band_pool.h"
#include "compositor_kernels.h"

namespace rt {
namespace {

using kernel::blend;
using kernel::ready_run;

// A run of texels gathered from the source, one per thread, reused between draws.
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
    bool opaque = false; // known to hide whatever it is drawn over
};

// --- Kept ready texels ----------------------------------------------------------------------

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
        return std::size_t(k.id * 0x9E3779B97F4A7C15ull) ^ std::size_t(k.x * 73856093 ^ k.y * 19349663) ^
               std::size_t(k.w * 83492791 ^ k.h) ^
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
        return std::size_t(k.id * 0x9E3779B97F4A7C15ull) ^ std::size_t(k.x * 73856093 ^ k.y * 19349663) ^
               std::size_t(k.w * 83492791 ^ k.h);
    }
};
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

// --- The list of draws ----------------------------------------------------------------------

enum class Kind : std::uint8_t { Fill, Blit, Turned, Line };

// One draw, prepared: which canvas rows it touches, and all it needs to touch any band of them.
struct Draw {
    Kind kind;
    int y0, y1;             // canvas rows [y0, y1)
    int x0, x1;             // canvas columns [x0, x1) (fill and blits)
    int lx1, ly1, lx2, ly2; // a line's ends
    Source s;               // blits
    Paint p;
    std::uint32_t texel;    // ready flat colour (fill and line)
    int at_x, at_y;         // the placed box's corner
    std::size_t rows, cols; // sampling tables in the list's table store
    // Turned blits: the extent's corner on the canvas and its size, the quarter turn (or -1), the
    // stepping and the start of each traced row.
    int left, top, ew, eh, q, icos, isin, fcx, fcy, bw, bh;
    double ex, ey, cx, cy;
    // Where its ink can land: within ink_r of (ink_x, ink_y) on the canvas; ink_r < 0 when unknown.
    double ink_x, ink_y, ink_r;
};

// Ready texels made for one list only, in blocks kept from list to list (so they never move while
// a draw points into them, and memory is not asked for again every frame).
struct Arena {
    static constexpr std::size_t kBlock = std::size_t(1) << 20; // words
    std::vector<std::unique_ptr<std::uint32_t[]>> blocks;
    std::size_t block = 0, used = 0;
    std::uint32_t* take(std::size_t n) {
        if (n > kBlock) return nullptr;
        if (block < blocks.size() && used + n > kBlock) ++block, used = 0;
        if (block == blocks.size()) blocks.push_back(std::make_unique<std::uint32_t[]>(kBlock)), used = 0;
        std::uint32_t* p = blocks[block].get() + used;
        used += n;
        return p;
    }
    void reset() { block = 0, used = 0; }
};

struct DrawList {
    std::vector<Draw> draws;
    std::vector<int> tables; // sampling tables of every draw in the list
    Arena ready;             // ready texels made for draws of this list alone
    Canvas canvas;
    long long pixels = 0;             // a rough measure of the work waiting
    std::vector<long long> band_work; // the same, band by band
    std::vector<int> band_order;      // bands, busiest first
};
DrawList& list() {
    static DrawList l;
    return l;
}

// The source for drawing `src` of `img` over `area` canvas pixels: kept ready texels where that
// pays (the draw covers at least a quarter of what making them ready costs), else the image itself.
Source source_for(const Image& img, SrcRect src, long long area, Paint p);

void work_band(int y0, int y1);

constexpr int kBandRows = 16;

void forget_draws(DrawList& l) {
    l.draws.clear();
    l.tables.clear();
    l.pixels = 0;
    std::fill(l.band_work.begin(), l.band_work.end(), 0);
}

void flush_list() {
    DrawList& l = list();
    if (l.draws.empty()) return;
    const int h = l.canvas.h;
    const int bands = (h + kBandRows - 1) / kBandRows;
    auto band = [&](int b) { work_band(b * kBandRows, std::min(h, (b + 1) * kBandRows)); };
    // Small lists are not worth waking threads for.
    if (l.pixels < 200000 || bands_threads() == 1) {
        for (int b = 0; b < bands; ++b) band(b);
    } else {
        // The busiest bands go first, so the threads finish together.
        std::vector<int>& order = l.band_order;
        order.resize(std::size_t(bands));
        for (int b = 0; b < bands; ++b) order[std::size_t(b)] = b;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return l.band_work[std::size_t(a)] > l.band_work[std::size_t(b)];
        });
        bands_run(bands, [&](int i) { band(order[std::size_t(i)]); });
    }
    forget_draws(l);
    l.ready.reset();
}

constexpr std::size_t kDrawsMax = 16384;

// Starts a draw on canvas `c`.
Draw& add_draw(const Canvas& c, Kind kind, int y0, int y1, long long pixels) {
    DrawList& l = list();
    // A list for another canvas is finished first, and so is a very long one.
    if (!l.draws.empty() && (l.canvas.px != c.px || l.canvas.pitch != c.pitch || l.canvas.h != c.h ||
                             l.draws.size() >= kDrawsMax))
        flush_list();
    l.canvas = c;
    l.pixels += pixels;
    l.band_work.resize(std::size_t((c.h + kBandRows - 1) / kBandRows));
    const long long per_row = pixels / std::max(1, y1 - y0) + 1;
    for (int b = y0 / kBandRows; b * kBandRows < y1; ++b)
        l.band_work[std::size_t(b)] +=
            per_row * (std::min(y1, (b + 1) * kBandRows) - std::max(y0, b * kBandRows));
    Draw& d = l.draws.emplace_back();
    d.kind = kind, d.y0 = y0, d.y1 = y1;
    return d;
}

std::size_t add_table(const std::vector<int>& t) {
    auto& store = list().tables;
    const std::size_t at = store.size();
    store.insert(store.end(), t.begin(), t.end());
    return at;
}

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

// Blends a gathered run: made ready first unless it already is.
void blend_run(std::uint32_t* dst, std::uint32_t* texels, int n, const Source& s, Paint p) {
    if (!s.ready) ready_run(texels, n, p);
    blend(dst, texels, n, p.add);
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
    int x1 = d.lx1, yy = d.ly1;
    const int x2 = d.lx2, y2 = d.ly2;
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
    const DrawList& l = list();
    const int n = d.x1 - d.x0;
    const int* rows = l.tables.data() + d.rows;
    const Source& s = d.s;
    std::uint32_t* buf = scratch(std::size_t(n));
    if (d.cols == std::size_t(-1)) {
        // Unscaled columns: each canvas row takes a straight run of source texels.
        for (int y = y0; y < y1; ++y) {
            const std::uint32_t* run =
                s.px + std::size_t(rows[y - d.at_y]) * std::size_t(s.stride) + s.x0 + (d.x0 - d.at_x);
            if (s.ready) {
                blend(c.row(y) + d.x0, run, n, d.p.add);
            } else {
                std::memcpy(buf, run, std::size_t(n) * 4);
                blend_run(c.row(y) + d.x0, buf, n, s, d.p);
            }
        }
        return;
    }
    const int* col = l.tables.data() + d.cols + (d.x0 - d.at_x);
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* row = s.px + std::size_t(rows[y - d.at_y]) * std::size_t(s.stride);
        for (int i = 0; i < n; ++i) buf[i] = row[col[i]];
        blend_run(c.row(y) + d.x0, buf, n, s, d.p);
    }
}

// Turned draws follow SDL's software rotation step by step, so turned sprites land on the very
// pixels they always did: the box's turned extent measured at pixel centres, then each pixel of
// that extent traced back into the box in 16.16 fixed point (half a pixel early, as SDL does),
// mirrored inside the box, and sampled nearest. Quarter turns move whole pixels.
void work_turned(const Canvas& c, const Draw& d, int band0, int band1) {
    const DrawList& l = list();
    const int xa = std::max(0, -d.left), xb = std::min(d.ew, c.w - d.left);
    const int ya = std::max(band0 - d.top, 0), yb = std::min(band1 - d.top, d.eh);
    if (xa >= xb || ya >= yb) return;
    std::uint32_t* buf = scratch(std::size_t(xb - xa));
    // Source row offsets and columns by traced pixel, mirroring folded in.
    const int* rowoff = l.tables.data() + d.rows;
    const int* col = l.tables.data() + d.cols;
    const std::uint32_t* px = d.s.px;
    auto texel = [&](int dx, int dy) { return px[std::size_t(rowoff[dy]) + std::size_t(col[dx])]; };
    if (d.q >= 0) {
        const int q = d.q;
        for (int y = ya; y < yb; ++y) {
            for (int x = xa; x < xb; ++x) {
                int dx = q == 0 ? x : q == 1 ? y : q == 2 ? d.bw - 1 - x : d.bw - 1 - y;
                int dy = q == 0 ? y : q == 1 ? d.bh - 1 - x : q == 2 ? d.bh - 1 - y : x;
                buf[x - xa] = texel(dx, dy);
            }
            blend_run(c.row(d.top + y) + d.left + xa, buf, xb - xa, d.s, d.p);
        }
        return;
    }
    const int icos = d.icos, isin = d.isin;
    constexpr int half = 1 << 15;
    const std::int64_t fw = std::int64_t(d.bw) << 16, fh = std::int64_t(d.bh) << 16;
    // Traces pixels [a, b) of a row back into the box and samples them.
    auto gather = [&](int a, int b, int sdx0, int sdy0, std::uint32_t* out) {
        kernel::gather_turned(out, b - a, sdx0 + a * icos, sdy0 + a * isin, icos, isin, d.bw, d.bh, px,
                              rowoff, col);
    };
    // Added light changes a channel only while it is below 255, and only the channels the paint
    // lets through: a pixel already full in all of those is left alone.
    std::uint32_t lit = 0;
    if (d.p.add) lit = 0xFF000000u | (d.p.r ? 0xFF0000u : 0) | (d.p.g ? 0xFF00u : 0) | (d.p.b ? 0xFFu : 0);
    for (int y = ya; y < yb; ++y) {
        const double sx = d.ex + 0.5 - d.cx, sy = d.ey + y + 0.5 - d.cy;
        const int sdx0 = int((icos * sx - isin * sy) + d.fcx - half);
        const int sdy0 = int((isin * sx + icos * sy) + d.fcy - half);
        int lo = xa, hi = xb;
        if (d.ink_r >= 0) {
            // Only the chord of the ink's circle can change.
            const double dy = d.top + y + 0.5 - d.ink_y, chord2 = d.ink_r * d.ink_r - dy * dy;
            if (chord2 < 0) continue;
            const double half = std::sqrt(chord2);
            lo = std::max(lo, int(std::floor(d.ink_x - half)) - d.left - 1);
            hi = std::min(hi, int(std::ceil(d.ink_x + half)) - d.left + 1);
        }
        limit(sdx0, icos, fw, lo, hi);
        limit(sdy0, isin, fh, lo, hi);
        lo = std::max(lo, xa), hi = std::min(hi, xb);
        if (lo >= hi) continue;
        std::uint32_t* dst = c.row(d.top + y) + d.left;
        if (!lit) {
            gather(lo, hi, sdx0, sdy0, buf);
            blend_run(dst + lo, buf, hi - lo, d.s, d.p);
            continue;
        }
        // Light only on the pixels it can still brighten.
        for (int x = lo; x < hi;) {
            x = kernel::skip_full(dst, x, hi, lit);
            const int from = x;
            x = kernel::skip_open(dst, x, hi, lit);
            if (x == from) break;
            gather(from, x, sdx0, sdy0, buf);
            blend_run(dst + from, buf, x - from, d.s, d.p);
        }
    }
}

void work_band(int y0, int y1) {
    const DrawList& l = list();
    for (const Draw& d : l.draws) {
        if (d.y1 <= y0 || d.y0 >= y1) continue;
        const int a = std::max(y0, d.y0), b = std::min(y1, d.y1);
        switch (d.kind) {
        case Kind::Fill:
            work_fill(l.canvas, d, a, b);
            break;
        case Kind::Blit:
            work_blit(l.canvas, d, a, b);
            break;
        case Kind::Turned:
            work_turned(l.canvas, d, a, b);
            break;
        case Kind::Line:
            work_line(l.canvas, d, a, b);
            break;
        }
    }
}

// --- Preparing turned draws -----------------------------------------------------------------

void add_turned(const Canvas& c, const Image& img, SrcRect src, const Placement& at, Paint p) {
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
    const Source s = source_for(img, src, (long long)at.w * at.h, p);
    thread_local std::vector<int> cols, rows, table;
    sample_map(cols, s.x0, src.w, at.w, false);
    sample_map(rows, s.y0, src.h, at.h, false);
    Draw& d = add_draw(c, Kind::Turned, top + ya, top + yb, (long long)(xb - xa) * (yb - ya));
    d.s = s, d.p = p;
    d.left = left, d.top = top, d.ew = ew, d.eh = eh, d.q = q;
    d.icos = int(cosv * 65536.0), d.isin = int(sinv * 65536.0);
    d.fcx = int(at.cx * 65536.0), d.fcy = int(at.cy * 65536.0);
    d.bw = at.w, d.bh = at.h;
    d.ex = ex, d.ey = ey, d.cx = at.cx, d.cy = at.cy;
    d.ink_r = -1;
    if ((long long)at.w * at.h >= 1024 && q < 0) {
        // Turning keeps distances from the turning point: the ink stays within its reach from the
        // box's middle, scaled to the box, plus that middle's distance from the turning point. A few
        // pixels more allow for nearest sampling and the half-pixel step.
        const double sx = double(at.w) / src.w, sy = double(at.h) / src.h;
        const double off = std::hypot(at.w / 2.0 - at.cx, at.h / 2.0 - at.cy);
        d.ink_x = at.x + at.cx, d.ink_y = at.y + at.cy;
        d.ink_r = ink_reach(img, src) * std::max(sx, sy) + off + std::max(sx, sy) + 2;
    }
    table.resize(std::size_t(at.h));
    for (int i = 0; i < at.h; ++i)
        table[std::size_t(i)] = rows[std::size_t(at.flip_y ? at.h - 1 - i : i)] * s.stride;
    d.rows = add_table(table);
    table.resize(std::size_t(at.w));
    for (int i = 0; i < at.w; ++i) table[std::size_t(i)] = cols[std::size_t(at.flip_x ? at.w - 1 - i : i)];
    d.cols = add_table(table);
}

// Flat colour is a run of opaque texels of that colour drawn at the paint's alpha.
std::uint32_t flat_texel(Paint p) {
    std::uint32_t texel = argb(p.r, p.g, p.b, 255);
    ready_run(&texel, 1, Paint{255, 255, 255, p.a, p.add});
    return texel;
}

// Forgets the draws waiting for canvas `c`, which something opaque is about to cover; their ready
// texels may go too unless the covering draw reads some.
void drop_waiting(const Canvas& c, bool texels_too) {
    DrawList& l = list();
    if (l.draws.empty() || l.canvas.px != c.px || l.canvas.pitch != c.pitch || l.canvas.h != c.h) return;
    forget_draws(l);
    if (texels_too) l.ready.reset();
}

} // namespace

void comp_flush() { flush_list(); }

void comp_blend_row(std::uint32_t* dst, const std::uint32_t* src, int n, Paint p) {
    flush_list();
    std::uint32_t* buf = scratch(std::size_t(n));
    std::memcpy(buf, src, std::size_t(n) * 4);
    ready_run(buf, n, p);
    blend(dst, buf, n, p.add);
}

void comp_forget_images() {
    flush_list();
    kept().map.clear();
    kept().seen.clear();
    kept().words = 0;
}

void comp_clear(const Canvas& c, std::uint32_t colour) {
    drop_waiting(c, true); // whatever waited is covered over
    Draw& d = add_draw(c, Kind::Fill, 0, c.h, (long long)c.w * c.h);
    d.x0 = 0, d.x1 = c.w;
    d.p = Paint{};
    d.texel = colour | 0xFF000000u;
}

void comp_blit(const Canvas& c, const Image& img, SrcRect src, const Placement& at, Paint p) {
    if (!p.visible() || at.w <= 0 || at.h <= 0 || src.w <= 0 || src.h <= 0) return;
    if (src.x < 0 || src.y < 0 || src.x + src.w > img.w || src.y + src.h > img.h) return;
    if (at.angle != 0) return add_turned(c, img, src, at, p);
    const int x0 = std::max(0, at.x), x1 = std::min(c.w, at.x + at.w);
    const int y0 = std::max(0, at.y), y1 = std::min(c.h, at.y + at.h);
    if (x0 >= x1 || y0 >= y1) return;
    const Source s = source_for(img, src, (long long)(x1 - x0) * (y1 - y0), p);
    // An opaque picture over the whole canvas (the ground) hides everything drawn before it.
    if (s.opaque && !p.add && x0 == 0 && y0 == 0 && x1 == c.w && y1 == c.h) drop_waiting(c, false);
    thread_local std::vector<int> rows, cols;
    sample_map(rows, s.y0, src.h, at.h, at.flip_y);
    const bool straight_cols = at.w == src.w && !at.flip_x;
    if (!straight_cols) sample_map(cols, s.x0, src.w, at.w, at.flip_x);
    Draw& d = add_draw(c, Kind::Blit, y0, y1, (long long)(x1 - x0) * (y1 - y0));
    d.x0 = x0, d.x1 = x1, d.s = s, d.p = p, d.at_x = at.x, d.at_y = at.y;
    d.rows = add_table(rows);
    d.cols = straight_cols ? std::size_t(-1) : add_table(cols);
}

void comp_fill_rect(const Canvas& c, int x, int y, int w, int h, Paint p) {
    if (!p.visible()) return;
    const int x0 = std::max(0, x), x1 = std::min(c.w, x + w), y0 = std::max(0, y), y1 = std::min(c.h, y + h);
    if (x0 >= x1 || y0 >= y1) return;
    Draw& d = add_draw(c, Kind::Fill, y0, y1, (long long)(x1 - x0) * (y1 - y0));
    d.x0 = x0, d.x1 = x1, d.p = p, d.texel = flat_texel(p);
}

void comp_line(const Canvas& c, int x1, int y1, int x2, int y2, Paint p) {
    if (!p.visible()) return;
    if (y1 == y2) return comp_fill_rect(c, std::min(x1, x2), y1, std::abs(x2 - x1) + 1, 1, p);
    if (x1 == x2) return comp_fill_rect(c, x1, std::min(y1, y2), 1, std::abs(y2 - y1) + 1, p);
    const int top = std::max(0, std::min(y1, y2)), bottom = std::min(c.h, std::max(y1, y2) + 1);
    if (top >= bottom) return;
    Draw& d = add_draw(c, Kind::Line, top, bottom, std::abs(x2 - x1) + std::abs(y2 - y1));
    d.lx1 = x1, d.ly1 = y1, d.lx2 = x2, d.ly2 = y2, d.p = p, d.texel = flat_texel(p);
}

} // namespace rt
