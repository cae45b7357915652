// The compositor's calls: each draw the game makes is checked at once (nothing off the canvas or
// unseen goes further) and prepared, here or on the preparing thread; the list is worked band by
// band when the canvas is read or the frame is set finishing.
#include "draw/compositor.h"

#include <algorithm>
#include <cstdlib>

#include "draw/compositor_list.h"

namespace rt {

using namespace comp;

void comp_flush() {
    frame_prepared();
    flush_list();
}

void comp_submit() {
    frame_prepared();
    flush_list(false);
}

void comp_finish_submitted() {
    frame_prepared();
    finish_composing();
}

void comp_forget_images() {
    comp_flush();
    forget_kept();
}

void comp_clear(const Canvas& c, std::uint32_t colour) {
    if (prepare_now(true)) return add_clear(c, colour);
    Asked a{Asked::What::Clear, Paint{}, c, {}, {}, {}};
    a.src.x = int(colour);
    ask(a);
}

void comp_blit(const Canvas& c, const Image& img, SrcRect src, const Placement& at, Paint p) {
    if (!p.visible() || at.w <= 0 || at.h <= 0 || src.w <= 0 || src.h <= 0) return;
    if (src.x < 0 || src.y < 0 || src.x + src.w > img.w || src.y + src.h > img.h) return;
    if (at.angle == 0 && (at.x >= c.w || at.y >= c.h || at.x + at.w <= 0 || at.y + at.h <= 0)) return;
    if (prepare_now(false)) return add_blit(c, img, src, at, p);
    ask({Asked::What::Blit, p, c, img, src, at});
}

void comp_fill_rect(const Canvas& c, int x, int y, int w, int h, Paint p) {
    if (!p.visible()) return;
    const int x0 = std::max(0, x), x1 = std::min(c.w, x + w), y0 = std::max(0, y), y1 = std::min(c.h, y + h);
    if (x0 >= x1 || y0 >= y1) return;
    if (prepare_now(false)) return add_fill(c, x0, y0, x1, y1, p);
    Asked a{Asked::What::Fill, p, c, {}, {}, {}};
    a.at.x = x0, a.at.y = y0, a.at.w = x1, a.at.h = y1;
    ask(a);
}

void comp_line(const Canvas& c, int x1, int y1, int x2, int y2, Paint p) {
    if (!p.visible()) return;
    if (y1 == y2) return comp_fill_rect(c, std::min(x1, x2), y1, std::abs(x2 - x1) + 1, 1, p);
    if (x1 == x2) return comp_fill_rect(c, x1, std::min(y1, y2), 1, std::abs(y2 - y1) + 1, p);
    if (std::max(y1, y2) < 0 || std::min(y1, y2) >= c.h) return;
    if (prepare_now(false)) return add_line(c, x1, y1, x2, y2, p);
    Asked a{Asked::What::Line, p, c, {}, {}, {}};
    a.at.x = x1, a.at.y = y1, a.at.w = x2, a.at.h = y2;
    ask(a);
}

} // namespace rt
