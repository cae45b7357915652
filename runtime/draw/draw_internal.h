// What the draw layer's files share: the frame being composed, the images drawn onto it, the
// counters and log, and the transform every image draw goes through.
#pragma once

#include <SDL2/SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "draw/compositor.h"
#include "draw/draw.h"
#include "draw/image.h"

namespace rt {

struct Drawer {
    DrawState state;
    SDL_Surface* frame = nullptr; // the frame drawn into; owned, null until a frame is opened
    Canvas canvas;
    // Frames set finishing are drawn in turn with a second one (made when first set finishing),
    // so the next frame can be drawn while the last is finished and shown.
    SDL_Surface* other = nullptr;
    SDL_Surface* submitted = nullptr; // the frame last set finishing, until another is
    bool turn_at_clear = false;       // the next frame (it begins with a clear) goes in the other
    std::vector<Image> pages;         // sprite pages, by index
    std::vector<Image> code_textures; // texture_create handles
    std::unordered_map<std::string, Image> text_cache;
    std::vector<std::uint32_t> kept_frame; // the frame shown under the pause screen
    double view_x = 0, view_y = 0;         // the view's corner in the room, taken off every draw
    bool output = true;
    bool log_on = false;
    std::string log;
    // Pixel work happens only with a frame to draw on and output switched on.
    bool painting() const { return frame && output; }
};
Drawer& drawer();
// A clear begins a frame: after one set finishing, it is drawn in the other frame.
void draw_begin_frame();

void draw_log_line(const std::string& line);
std::uint8_t alpha_byte(double a);
// The draw state's colour and alpha as flat paint, in the state's blend mode.
Paint state_paint();

// Draws an image region with the runtime's transform: (x, y) is where the pivot (px, py) of the
// unscaled region lands; scales may be negative (mirror about the pivot); angle is
// counter-clockwise in degrees. Room coordinates: the view's offset is taken off here.
void draw_image(const Image& img, SrcRect src, double px, double py, double x, double y, double xs, double ys,
                double angle, Colour col, double alpha, int blend);

} // namespace rt
