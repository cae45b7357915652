// The frame: the draw layer's view-sized canvas, composed in software. Everything that needs the
// frame's pixels asks frame_get(), so the window and screenshots always show the same ones.
#include "draw/frame.h"

#include <SDL2/SDL.h>

#include "draw/draw.h"
#include "draw/view_scale.h"

namespace rt {

static_assert(kFrameW == kViewW && kFrameH == kViewH, "the frame is the view's size");

bool frame_open(std::string& error) {
    if (const SDL_Surface* f = draw_frame(); f && f->w == kViewW && f->h == kViewH) return true;
    return draw_open_frame(error, kViewW, kViewH);
}

void frame_close() { draw_close(); }

static Frame frame_of(const SDL_Surface* f) {
    if (!f) return {};
    return {static_cast<const std::uint32_t*>(f->pixels), f->pitch};
}

Frame frame_get() { return frame_of(draw_frame()); } // finishes any draw still waiting
Frame frame_get_finished() { return frame_of(draw_finished_frame()); }

} // namespace rt
