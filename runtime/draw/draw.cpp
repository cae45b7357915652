// The draw state and the calls that draw with it: sprites from the pages, images made in code and
// the frame kept under the pause screen. With no frame, or with output off, every call still runs
// its bookkeeping, but touches no pixel.
#include "draw/draw.h"

#include <algorithm>
#include <cmath>

#include "base/maths.h"
#include "draw/draw_internal.h"
#include "draw/sprite.h"

namespace rt {

// The one state every call in this namespace shares, built the first time it is asked for.
Drawer& drawer() {
    static Drawer s;
    return s;
}

void draw_log_line(const std::string& line) {
    if (drawer().log_on) drawer().log += line + "\n";
}

// Clamped, then rounded to nearest: 0.5 gives 127.5 + 0.5, so 128, and anything above 1 gives 255.
std::uint8_t alpha_byte(double a) { return std::uint8_t(std::clamp(a, 0.0, 1.0) * 255.0 + 0.5); }

// Alpha is clamped here and not when it is set, so draw_get_alpha returns the very number given.
// Any blend mode but bm_add paints as normal blending.
Paint state_paint() {
    const DrawState& st = drawer().state;
    return {std::uint8_t(colour_r(st.colour)), std::uint8_t(colour_g(st.colour)),
            std::uint8_t(colour_b(st.colour)), alpha_byte(st.alpha), st.blend == bm_add};
}

// The origin (px, py) is in texels of src and lands on the room point (x, y). A negative scale
// mirrors the image about that origin.
void draw_image(const Image& img, SrcRect src, double px, double py, double x, double y, double xs, double ys,
                double angle, Colour col, double alpha, int blend) {
    Drawer& s = drawer();
    if (xs == 0 || ys == 0 || !s.painting()) return;
    col = colour_norm(col);
    Paint paint{std::uint8_t(colour_r(col)), std::uint8_t(colour_g(col)), std::uint8_t(colour_b(col)),
                alpha_byte(alpha), blend == bm_add};
    if (!paint.visible()) return;
    Placement at;
    at.flip_x = xs < 0, at.flip_y = ys < 0;
    // Mirroring carries the origin to the other side of the box. With src.w 16, px 4, xs -2 and x
    // 100 in a view at 0, ox is 12, so the box starts at 100 - 24 = 76 and is 32 wide.
    const double ox = at.flip_x ? src.w - px : px, oy = at.flip_y ? src.h - py : py;
    const double ax = std::fabs(xs), ay = std::fabs(ys);
    // The view comes off before the corner is cut to whole pixels: x 20.25 in a view at 10.5 gives
    // 9.75, so 9, where cutting each first would give 10.
    x -= s.view_x;
    y -= s.view_y;
    // Whole pixels as the picture has always been placed: single-precision corners, cut toward zero.
    at.x = int(float(x - ax * ox)), at.y = int(float(y - ay * oy));
    at.w = int(float(ax * src.w)), at.h = int(float(ay * src.h));
    // The turning point is measured from the box's own corner, in scaled pixels. Plain upright
    // draws leave it at the Placement's defaults.
    if (angle != 0 || at.flip_x || at.flip_y) {
        at.angle = -angle; // counter-clockwise in the room is clockwise on the canvas
        at.cx = float(ax * ox), at.cy = float(ay * oy);
    }
    comp_blit(s.canvas, img, src, at, paint);
}

DrawState& draw_state() { return drawer().state; }

// Taken off as each draw is placed, so a change moves later draws only.
void draw_set_view_origin(double x, double y) {
    Drawer& s = drawer();
    s.view_x = x, s.view_y = y;
}

void draw_set_output(bool on) { drawer().output = on; }
bool draw_get_output() { return drawer().output; }
// Also true with output off while the log is on, since the log still needs the draws to be called.
bool draw_output() { return drawer().output || drawer().log_on; }
void draw_log_enable(bool on) { drawer().log_on = on; }
const std::string& draw_log() { return drawer().log; }
void draw_log_clear() { drawer().log.clear(); }

void draw_set_colour(Colour c) { drawer().state.colour = colour_norm(c); }
Colour draw_get_colour() { return drawer().state.colour; }
void draw_set_alpha(double a) { drawer().state.alpha = a; }
double draw_get_alpha() { return drawer().state.alpha; }
void draw_set_font(int font) { drawer().state.font = font; }
void draw_set_halign(int h) { drawer().state.halign = h; }
void draw_set_valign(int v) { drawer().state.valign = v; }
void gpu_set_blendmode(int mode) { drawer().state.blend = mode; }

void draw_sprite_raw(int spr, int frame, double x, double y, double xs, double ys, double angle,
                     Colour colour, double alpha) {
    Drawer& s = drawer();
    if (!s.output && !s.log_on) return; // nothing would show: no need to find the frame
    if (spr < 0 || spr >= sprite_count()) return;
    const Sprite& sp = sprite_get(spr);
    int n = int(sp.frames.size());
    // Wraps negative frames too: with 4 frames, -1 becomes 3 and 5 becomes 1. The sprite must have
    // at least one frame, as n divides.
    frame = ((frame % n) + n) % n;
    // Logged before the painting and page checks, so the log is the same with no canvas. Positions
    // are room ones, before the view is taken off.
    if (s.log_on)
        draw_log_line("sprite " + sp.name + " " + std::to_string(frame) + " " +
                      std::to_string(int(std::floor(x))) + " " + std::to_string(int(std::floor(y))));
    if (!s.painting()) return;
    const SpriteFrame& fr = sp.frames[std::size_t(frame)];
    if (fr.page >= int(s.pages.size())) return;
    draw_image(s.pages[std::size_t(fr.page)], {fr.x, fr.y, sp.width, sp.height}, sp.xorigin, sp.yorigin, x, y,
               xs, ys, angle, colour, alpha, s.state.blend);
}

// The handle is an index, so it stays good when the vector grows and moves its images, as a
// pointer would not.
int texture_create(int w, int h, const std::uint32_t* rgba) {
    Drawer& s = drawer();
    s.code_textures.push_back(image_from_rgba(w, h, rgba));
    return int(s.code_textures.size()) - 1;
}

// Blending comes from the argument, not the draw state, and nothing is logged.
void draw_texture_centred(int tex, double x, double y, double xs, double ys, double angle, Colour colour,
                          double alpha, bool additive) {
    Drawer& s = drawer();
    if (tex < 0 || tex >= int(s.code_textures.size()) || !s.painting()) return;
    const Image& img = s.code_textures[std::size_t(tex)];
    draw_image(img, {0, 0, img.w, img.h}, img.w / 2.0, img.h / 2.0, std::floor(x), std::floor(y), xs, ys,
               angle, colour, alpha, additive ? bm_add : bm_normal);
}

void draw_keep_frame() {
    Drawer& s = drawer();
    if (!s.painting()) return;
    // Draws still waiting must reach the canvas first, or the copy would lack them.
    comp_flush();
    const Canvas& c = s.canvas;
    s.kept_frame.resize(std::size_t(c.w) * std::size_t(c.h));
    for (int y = 0; y < c.h; ++y)
        std::copy_n(c.row(y), c.w, s.kept_frame.data() + std::size_t(y) * std::size_t(c.w));
}

void draw_kept_frame(double dim) {
    Drawer& s = drawer();
    draw_log_line("kept_frame");
    const Canvas& c = s.canvas;
    if (!s.painting() || s.kept_frame.size() != std::size_t(c.w) * std::size_t(c.h)) return;
    // Waiting draws go first, or they would land on top of the restored frame.
    comp_flush();
    // Copied over whatever is there, each channel darkened as SDL's modulated copy does it.
    const unsigned level = alpha_byte(1 - dim);
    for (int y = 0; y < c.h; ++y) {
        const std::uint32_t* from = s.kept_frame.data() + std::size_t(y) * std::size_t(c.w);
        std::uint32_t* to = c.row(y);
        for (int x = 0; x < c.w; ++x) {
            // The kept copy is only read, so drawing it every frame does not darken it further. At
            // dim 0.5 level is 128, and a channel of 200 becomes 25600 / 255, cut to 100.
            const std::uint32_t p = from[x];
            const unsigned r = (p >> 16 & 255) * level / 255, g = (p >> 8 & 255) * level / 255,
                           b = (p & 255) * level / 255;
            to[x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    }
}

} // namespace rt
