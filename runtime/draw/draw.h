// Drawing with the runtime's global draw state (colour, alpha, font, alignment, blend mode), which
// stays as the last drawer left it. Every frame is composed in software into one frame in memory,
// the view's size; the window shows it and screenshots save it. Without an open frame, calls are
// ignored.
#pragma once

#include <cstdint>
#include <string>

#include "base/core.h"

struct SDL_Surface;

namespace rt {

struct DrawState {
    Colour colour = c_black;
    double alpha = 1;
    int font = -1;
    int halign = fa_left;
    int valign = fa_top;
    int blend = bm_normal;
    int circle_precision = 24;
};
DrawState& draw_state();
// Where the view's top-left corner is in the room: every draw is placed relative to it. The world
// sets it whenever the current room's view changes.
void draw_set_view_origin(double x, double y);

// With output off, draw calls keep their bookkeeping (and every Draw event still runs) but no pixel
// is touched: steps whose frame nobody will see.
void draw_set_output(bool on);
bool draw_get_output(); // the switch itself, as set
// Whether draw calls show anywhere (in the frame or in the log): work done only for pixels may be
// skipped when they do not.
bool draw_output();
// Optional log of every draw call ("sprite spr_crate 0 320 75", ...), for tests.
void draw_log_enable(bool on);
const std::string& draw_log();
void draw_log_clear();

void draw_set_colour(Colour c);
inline void draw_set_color(Colour c) { draw_set_colour(c); }
Colour draw_get_colour();
void draw_set_alpha(double a);
double draw_get_alpha();
void draw_set_font(int font);
void draw_set_halign(int h);
void draw_set_valign(int v);
void gpu_set_blendmode(int mode);

void draw_sprite_raw(int spr, int frame, double x, double y, double xscale, double yscale, double angle,
                     Colour colour, double alpha);

void draw_text(double x, double y, const std::string& text);
void draw_text_ext(double x, double y, const std::string& text, double sep, double w);
double string_width_ext(const std::string& text, double sep, double w);
double string_height_ext(const std::string& text, double sep, double w);

void draw_rectangle(double x1, double y1, double x2, double y2, bool outline);
void draw_roundrect(double x1, double y1, double x2, double y2, bool outline);
void draw_roundrect_ext(double x1, double y1, double x2, double y2, double rx, double ry, bool outline);
void draw_circle(double x, double y, double r, bool outline);
void draw_line(double x1, double y1, double x2, double y2);
void draw_clear(Colour c);
// The frame under the pause screen: keeps what has been drawn this frame, and draws it back over the
// whole view, darkened by `dim` (0 unchanged, 1 black).
void draw_keep_frame();
void draw_kept_frame(double dim);

// Textures made in code (particle shapes): RGBA8 pixels, row-major. Returns a handle >= 0.
int texture_create(int w, int h, const std::uint32_t* rgba);
// Draws a texture centred on (x, y), scaled, rotated (degrees counter-clockwise), tinted.
void draw_texture_centred(int tex, double x, double y, double xscale, double yscale, double angle,
                          Colour colour, double alpha, bool additive);

} // namespace rt
