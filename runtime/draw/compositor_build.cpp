// Building the list: each draw asked for is checked, its source found (ready texels kept or made for
// the list), its sampling tables made, and its place taken in every band it touches, in the order
// the draws were made.
#include <algorithm>
#include <new>
#include <vector>

#include "draw/compositor_list.h"

namespace rt::comp {

using kernel::ready_run;

DrawList& list() {
    static DrawList l;
    return l;
}

namespace {

bool same_canvas(const Canvas& a, const Canvas& b) {
    return a.px == b.px && a.pitch == b.pitch && a.h == b.h;
}

// The sampling table of a blit's rows or columns: tables count from the source rectangle's corner,
// so the list's draws of one size share theirs.
const int* shared_map(int src_n, int n, bool flip) {
    struct Entry {
        std::uint64_t gen = 0;
        int src_n = 0, n = 0;
        bool flip = false;
        const int* table = nullptr;
    };
    static Entry made[256];
    const std::uint64_t gen = list().tables_gen;
    Entry& e = made[(unsigned(src_n) * 131u + unsigned(n) * 2u + unsigned(flip)) & 255u];
    if (e.gen == gen && e.src_n == src_n && e.n == n && e.flip == flip) return e.table;
    int* t = add_table(std::size_t(n));
    sample_map(t, 0, src_n, n, flip);
    e = {gen, src_n, n, flip, t};
    return t;
}

// Flat colour is a run of opaque texels of that colour drawn at the paint's alpha.
std::uint32_t flat_texel(Paint p) {
    std::uint32_t texel = argb(p.r, p.g, p.b, 255);
    ready_run(&texel, 1, Paint{255, 255, 255, p.a, p.add});
    return texel;
}

// A new list for canvas `c`, in the room the band threads are not finishing.
void begin_list(DrawList& l, const Canvas& c) {
    std::swap(l.room, l.spare[std::size_t(l.next_spare)]);
    l.next_spare ^= 1;
    if (l.composing.on && l.composing.draws == l.room.draws()) finish_composing();
    l.room.let_go_parts();
    l.canvas = c;
    l.bands = (c.h + kBandRows - 1) / kBandRows;
    if (l.room.bands_room < l.bands) {
        l.room.band_draws = make_unique_for_overwrite<int[]>(std::size_t(l.bands) * kDrawsMax);
        l.room.bands_room = l.bands;
    }
    l.band_made.assign(std::size_t(l.bands), 0);
    l.band_work.assign(std::size_t(l.bands), 0);
}

} // namespace

void forget_draws(DrawList& l) {
    l.made = 0;
    ++l.tables_gen;
    l.pixels = 0;
    std::fill(l.band_made.begin(), l.band_made.end(), 0);
    std::fill(l.band_work.begin(), l.band_work.end(), 0);
}

void forget_texels(DrawList& l) {
    ++l.gen;
    if (composing_list(l.gen - 2)) finish_composing();
    l.ready().reset();
    l.later().reset();
}

void list_for(const Canvas& c) {
    DrawList& l = list();
    if (l.made != 0 && (!same_canvas(l.canvas, c) || l.made >= kDrawsMax)) flush_list();
}

Draw& add_draw(const Canvas& c, Kind kind, int y0, int y1, long long pixels) {
    DrawList& l = list();
    list_for(c);
    if (l.made == 0) begin_list(l, c);
    l.pixels += pixels;
    const int at = int(l.made);
    const long long per_row = pixels / std::max(1, y1 - y0) + 1;
    for (int b = y0 / kBandRows; b * kBandRows < y1; ++b) {
        l.room.band_draws[std::size_t(b) * kDrawsMax + std::size_t(l.band_made[std::size_t(b)]++)] = at;
        l.band_work[std::size_t(b)] +=
            per_row * (std::min(y1, (b + 1) * kBandRows) - std::max(y0, b * kBandRows));
    }
    Draw& d = *::new (l.room.draw_room.get() + l.made++ * sizeof(Draw)) Draw;
    d.kind = kind, d.y0 = y0, d.y1 = y1;
    return d;
}

void drop_waiting(const Canvas& c, bool texels_too) {
    DrawList& l = list();
    if (l.made == 0 || !same_canvas(l.canvas, c)) return;
    forget_draws(l);
    l.room.let_go_parts();
    if (texels_too) forget_texels(l);
}

void add_clear(const Canvas& c, std::uint32_t colour) {
    drop_waiting(c, true); // whatever waited is covered over
    Draw& d = add_draw(c, Kind::Fill, 0, c.h, (long long)c.w * c.h);
    d.x0 = 0, d.x1 = c.w;
    d.p = Paint{};
    d.texel = colour | 0xFF000000u;
}

void add_fill(const Canvas& c, int x0, int y0, int x1, int y1, Paint p) {
    Draw& d = add_draw(c, Kind::Fill, y0, y1, (long long)(x1 - x0) * (y1 - y0));
    d.x0 = x0, d.x1 = x1, d.p = p, d.texel = flat_texel(p);
}

void add_line(const Canvas& c, int x1, int y1, int x2, int y2, Paint p) {
    const int top = std::max(0, std::min(y1, y2)), bottom = std::min(c.h, std::max(y1, y2) + 1);
    Draw& d = add_draw(c, Kind::Line, top, bottom, std::abs(x2 - x1) + std::abs(y2 - y1));
    d.line[0] = x1, d.line[1] = y1, d.line[2] = x2, d.line[3] = y2, d.p = p, d.texel = flat_texel(p);
}

void prepare(const Asked& a) {
    switch (a.what) {
    case Asked::What::Blit:
        return add_blit(a.canvas, a.img, a.src, a.at, a.p);
    case Asked::What::Fill:
        return add_fill(a.canvas, a.at.x, a.at.y, a.at.w, a.at.h, a.p);
    case Asked::What::Line:
        return add_line(a.canvas, a.at.x, a.at.y, a.at.w, a.at.h, a.p);
    case Asked::What::Clear:
        return add_clear(a.canvas, std::uint32_t(a.src.x));
    }
}

void add_blit(const Canvas& c, const ImageView& img, SrcRect src, const Placement& at, Paint p) {
    if (at.angle != 0) return add_turned(c, img, src, at, p);
    const int x0 = std::max(0, at.x), x1 = std::min(c.w, at.x + at.w);
    const int y0 = std::max(0, at.y), y1 = std::min(c.h, at.y + at.h);
    if (x0 >= x1 || y0 >= y1) return;
    list_for(c);
    const Source s = source_for(img, src, (long long)(x1 - x0) * (y1 - y0), p);
    // An opaque picture over the whole canvas (the ground) hides everything drawn before it.
    if (s.opaque && !p.add && x0 == 0 && y0 == 0 && x1 == c.w && y1 == c.h) drop_waiting(c, false);
    Draw& d = add_draw(c, Kind::Blit, y0, y1, (long long)(x1 - x0) * (y1 - y0));
    d.x0 = x0, d.x1 = x1, d.s = s, d.p = p, d.at_x = at.x, d.at_y = at.y, d.turn = nullptr;
    // No table: one texel a pixel, in order.
    d.rows = at.h != src.h || at.flip_y ? shared_map(src.h, at.h, at.flip_y) : nullptr;
    d.cols = at.w != src.w || at.flip_x ? shared_map(src.w, at.w, at.flip_x) : nullptr;
}

} // namespace rt::comp
