// What the compositor's files share: the list of prepared draws waiting for the canvas, the
// sources they read, and the steps every kind of draw goes through.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "base/compat.h"
#include "draw/compositor.h"
#include "draw/compositor_kernels.h"

namespace rt::comp {

// What the compositor keeps of an image while a draw of it waits: its pixels stay where they are
// until the image goes (an image's words move only with the image itself), the Image may not.
struct ImageView {
    std::uint64_t id = 0;
    const std::uint32_t* px = nullptr;
    int w = 0, h = 0;
    ImageView() = default;
    ImageView(const Image& img) : id(img.id), px(img.px.data()), w(img.w), h(img.h) {}
    const std::uint32_t* row(int y) const { return px + std::size_t(y) * std::size_t(w); }
};

// Ready texels of an image region for one list, made by the first band thread to need them (so the
// thread preparing draws does not wait for them); until they are made, other threads draw from the
// image itself, which gives the very same pixels.
struct LaterReady {
    std::atomic<int> state{0}; // 0 not made, 1 being made, 2 made
    const std::uint32_t* from; // the region's corner in the image
    int stride, w, h;
    Paint p;
    std::uint32_t* out; // w words a row
    bool measure;       // whether to find the two below too
    bool opaque;        // every ready texel has alpha 255
    double reach;       // how far from the middle its ready ink (texels not 0) reaches
};

// Texels to draw from: straight from an image, or already made ready for the paint.
struct Source {
    const std::uint32_t* px;
    int stride; // words a row
    int x0, y0; // the drawn rectangle's corner in px
    bool ready;
    bool opaque = false;         // known to hide whatever it is drawn over
    double reach = -1;           // ready: how far from the middle its texels other than 0 reach
    LaterReady* later = nullptr; // straight, with ready texels to come
};

enum class Kind : std::uint8_t { Fill, Blit, Turned, Line };

// What a band needs of a draw's source: where its texels are and whether they are ready.
struct DrawnFrom {
    const std::uint32_t* px;
    LaterReady* later; // straight, with ready texels to come
    int stride;        // words a row
    int x0, y0;        // the drawn rectangle's corner in px
    bool ready;
    DrawnFrom() = default;
    DrawnFrom(const Source& s)
        : px(s.px), later(s.later), stride(s.stride), x0(s.x0), y0(s.y0), ready(s.ready) {}
};

// A turned blit's own part: the extent's corner on the canvas and its size, the quarter turn (or
// -1), the stepping and the start of each traced row, and where traced pixels find their texels.
struct Turn {
    int left, top, ew, eh, q, icos, isin, fcx, fcy, bw, bh, ex, ey;
    double cx, cy;
    kernel::TurnedMap map;
    // Where its ink can land: within ink_r of (ink_x, ink_y) on the canvas; ink_r < 0 when unknown.
    double ink_x, ink_y, ink_r;
};

// One draw, prepared: which canvas rows it touches, and all it needs to touch any band of them.
// Only the fields its kind uses are set.
struct Draw {
    Kind kind;
    Paint p;
    int y0, y1;          // canvas rows [y0, y1)
    int x0, x1;          // canvas columns [x0, x1) (fill and blits)
    std::uint32_t texel; // ready flat colour (fill and line)
    int at_x, at_y;      // the placed box's corner (blits)
    DrawnFrom s;         // blits
    // Sampling tables in the list's table store, null for one texel a pixel (blits); a turned
    // blit's quarter turns look texels up by source row offset and column.
    const int* rows;
    const int* cols;
    const Turn* turn; // turned blits
    int line[4];      // a line's ends: x1, y1, x2, y2
};

// Memory handed out for one list only, in blocks kept from list to list (so it never moves while a
// draw points into it, and is not asked for again every frame). Runs longer than a block get their
// own unless `fits_only`, which makes take() give null for them instead.
// Blocks are not cleared when made: whoever takes room writes it, and only places used take memory.
template <class T, bool fits_only, std::size_t block_items = std::size_t(1) << 20> struct Blocks {
    static constexpr std::size_t kBlock = block_items;
    std::vector<std::unique_ptr<T[]>> blocks, big;
    std::size_t block = 0, used = 0;
    T* take(std::size_t n) {
        if (n > kBlock)
            return fits_only ? nullptr : big.emplace_back(make_unique_for_overwrite<T[]>(n)).get();
        if (block < blocks.size() && used + n > kBlock) ++block, used = 0;
        if (block == blocks.size()) blocks.push_back(make_unique_for_overwrite<T[]>(kBlock)), used = 0;
        T* p = blocks[block].get() + used;
        used += n;
        return p;
    }
    void reset() { block = 0, used = 0, big.clear(); }
};
// Ready texels made for one list alone.
using Arena = Blocks<std::uint32_t, true>;

constexpr int kBandRows = 16;
// The longest list: a longer one is finished and a new one begun.
constexpr std::size_t kDrawsMax = 16384;

// The memory a list's draws are written in, kept from list to list. Lists take three in turn: the
// band threads read a list's records on other cores, whose caches still hold them when the next
// list begins, and writing over lines other cores hold costs the preparing thread several times
// what writing lines gone from their caches does.
struct ListRoom {
    // Room for kDrawsMax draws, each made in place when it comes (never cleared first: only the
    // places used take memory).
    std::unique_ptr<unsigned char[]> draw_room =
        make_unique_for_overwrite<unsigned char[]>(kDrawsMax * sizeof(Draw));
    Draw* draws() const { return std::launder(reinterpret_cast<Draw*>(draw_room.get())); }
    Blocks<Turn, false, 4096> turns; // turned blits' own parts
    Blocks<int, false> tables;       // sampling tables of every draw in the list
    // Each band's draws in order, kDrawsMax places a band, `bands_room` bands (never cleared first:
    // only the places written are read, and only those take memory).
    std::unique_ptr<int[]> band_draws;
    int bands_room = 0;
    // Lets the turned parts and tables go, once no band thread reads them.
    void let_go_parts() { turns.reset(), tables.reset(); }
};

// A list being finished on the band threads while the game goes on: what they read of it.
struct Composing {
    bool on = false;
    const Draw* draws = nullptr;
    const int* band_draws = nullptr;
    std::vector<int> band_made;
    Canvas canvas;
    int bands = 0;
    std::uint64_t gen = 0; // the list's, as its ready texels and kept copies know it
};

struct DrawList {
    ListRoom room;                 // this list's
    std::array<ListRoom, 2> spare; // the last two lists'
    int next_spare = 0;
    std::size_t made = 0;         // draws so far
    std::uint64_t tables_gen = 1; // counts the times the tables were let go
    // Ready texels made for draws of one list alone, and those of them the band threads make: the
    // list's own and the one before's, which may still be being finished.
    std::array<Arena, 2> ready_by_gen;
    std::array<Blocks<LaterReady, true, 4096>, 2> later_by_gen;
    Arena& ready() { return ready_by_gen[gen & 1]; }
    Blocks<LaterReady, true, 4096>& later() { return later_by_gen[gen & 1]; }
    std::uint64_t gen = 1; // counts lists: a new one each time the ready texels are let go
    Composing composing;
    Canvas canvas;
    long long pixels = 0;             // a rough measure of the work waiting
    int bands = 0;                    // of the canvas
    std::vector<int> band_made;       // how many draws each band has
    std::vector<long long> band_work; // a rough measure of each band's work
    std::vector<int> band_order;      // bands, busiest first
    // How long each band took the last time this canvas was worked on several threads, in ns:
    // frames change little from one to the next, so the busiest bands last time go first.
    std::vector<long long> band_took;
    Canvas took_for;
};
DrawList& list();
// Forgets the list's draws. Their turned parts and tables stay until the room is next taken, as
// the band threads may still be reading them.
void forget_draws(DrawList& l);
// Lets the list's ready texels go: a new list begins for the kept copies' bookkeeping, and takes
// the texels' memory of the list before the last.
void forget_texels(DrawList& l);

// Finishes every prepared draw; or, not `wait`ing, sets the band threads finishing them, which
// the next flush (or finish_composing) waits for.
void flush_list(bool wait = true);
// Returns once the list the band threads were set finishing is done.
void finish_composing();
// Whether the band threads may still be reading what draws of list `gen` read.
bool composing_list(std::uint64_t gen);
// Finishes the list if it is for another canvas than `c`, or full: a draw's ready texels must be
// taken for the list that will hold the draw, so this comes before its source is found.
void list_for(const Canvas& c);
// Starts a draw on canvas `c` touching rows [y0, y1), about `pixels` of work.
Draw& add_draw(const Canvas& c, Kind kind, int y0, int y1, long long pixels);
// Room for a sampling table of `n` entries that lives as long as the list.
inline int* add_table(std::size_t n) { return list().room.tables.take(n); }
// Forgets every waiting draw of canvas `c` (something opaque is about to cover it), and their ready
// texels too unless the covering draw reads some.
void drop_waiting(const Canvas& c, bool texels_too);
// Works draw `d` over canvas rows [y0, y1), all of which it touches.
void work_draw(const Canvas& c, const Draw& d, int y0, int y1);
// A run of texels gathered from the source, one per thread, reused between draws.
std::uint32_t* scratch(std::size_t n);

// The source for drawing `src` of `img` over `area` canvas pixels: kept ready texels for images
// drawn again in the same paint, ready texels for this list where the draw covers at least four
// times the texels, else the image itself.
Source source_for(const ImageView& img, SrcRect src, long long area, Paint p);
// What a band thread draws `s` from: ready texels to come once made (by this thread when no other
// has begun them), else `s` as it is.
DrawnFrom band_source(const DrawnFrom& s);
// Forgets every kept copy.
void forget_kept();
// How far from the middle of an image region its ink reaches, in texels.
double ink_reach(const ImageView& img, SrcRect src);

// Which source column (or row) each pixel of a box `n` wide samples.
void sample_map(int* map, int from, int src_n, int n, bool flip);
// Blends a gathered run: made ready first unless it already is.
inline void blend_run(std::uint32_t* dst, std::uint32_t* texels, int n, const DrawnFrom& s, Paint p) {
    if (!s.ready) kernel::ready_run(texels, n, p);
    kernel::blend(dst, texels, n, p.add);
}

// A draw as the game asked for it, checked and waiting to be prepared.
struct Asked {
    enum class What : std::uint8_t { Blit, Fill, Line, Clear } what;
    Paint p;
    Canvas canvas;
    ImageView img;
    // Blits: the source rectangle and where it lands. Fills keep their corners in `at` (x, y) and
    // (w, h), clipped to the canvas; lines their ends the same way; clears their colour in src.x.
    SrcRect src;
    Placement at;
};
// Prepares a draw asked for, adding it to the list: by what it is, or as each of them.
void prepare(const Asked& a);
void add_blit(const Canvas& c, const ImageView& img, SrcRect src, const Placement& at, Paint p);
void add_fill(const Canvas& c, int x0, int y0, int x1, int y1, Paint p); // corners clipped to the canvas
void add_line(const Canvas& c, int x1, int y1, int x2, int y2, Paint p);
void add_clear(const Canvas& c, std::uint32_t colour);
// Draws asked for on the game's thread are prepared in order, on a thread of their own where there
// is one to spare and the frame is busy (see compositor_prepare.cpp), while the game goes on
// drawing. True when the next draw is to be prepared at once (`clearing`: it clears a canvas, which
// begins a frame), else it goes to ask().
bool prepare_now(bool clearing);
void ask(const Asked& a);
// Returns once every draw asked for is prepared, the list is the game's thread's again, and the
// next frame's first draws are prepared at once again.
void frame_prepared();
// Turned draws: prepared, and worked over rows [band0, band1).
void add_turned(const Canvas& c, const ImageView& img, SrcRect src, const Placement& at, Paint p);
void work_turned(const Canvas& c, const Draw& d, int band0, int band1);

} // namespace rt::comp
