// The frames each step is drawn into: opening them with the sprite pages, the two frames drawn in
// turn while one is finished on the band threads, and what the window and screenshots read, so
// both always show the same pixels.
#include "draw/frame.h"

#include <SDL2/SDL.h>

#include "draw/draw_internal.h"
#include "draw/png.h"
#include "draw/sprite.h"
#include "draw/view_scale.h"

namespace rt {

// A frame of w x h ARGB8888 words (null when there is no memory for it), and the canvas its words
// make.
static SDL_Surface* new_frame(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
}
static Canvas canvas_of(SDL_Surface* f) {
    return {static_cast<std::uint32_t*>(f->pixels), f->w, f->h, f->pitch / 4};
}

bool draw_open_frame(std::string& error) { return draw_open_frame(error, kFrameW, kFrameH); }

bool draw_open_frame(std::string& error, int w, int h) {
    draw_close();
    Drawer& s = drawer();
    for (const auto& page : sprite_pages()) {
        Image img;
        if (std::string why; !png_read(page, img, why)) {
            error = "cannot load sprite page " + page + ": " + why;
            s.pages.clear();
            return false;
        }
        s.pages.push_back(std::move(img));
    }
    s.frame = new_frame(w, h);
    if (!s.frame) {
        error = std::string("cannot make the frame: ") + SDL_GetError();
        s.pages.clear();
        return false;
    }
    s.canvas = canvas_of(s.frame);
    comp_clear(s.canvas, 0);
    return true;
}

void draw_close() {
    comp_flush();
    Drawer& s = drawer();
    s.pages.clear();
    s.text_cache.clear();
    s.kept_frame.clear();
    comp_forget_images();
    for (SDL_Surface* f : {s.frame, s.other})
        if (f) SDL_FreeSurface(f);
    s.frame = s.other = s.submitted = nullptr;
    s.turn_at_clear = false;
    s.canvas = {};
}

const SDL_Surface* draw_frame() {
    comp_flush();
    return drawer().frame;
}
bool draw_submit_frame() {
    Drawer& s = drawer();
    if (!s.frame) return false;
    if (!s.other) s.other = new_frame(s.frame->w, s.frame->h);
    if (!s.other) {
        // No room for a second frame: this one is finished at once, and the next drawn over it.
        comp_flush();
        s.submitted = nullptr;
        return false;
    }
    comp_submit();
    s.submitted = s.frame;
    s.turn_at_clear = true;
    return true;
}

const SDL_Surface* draw_finished_frame() {
    Drawer& s = drawer();
    if (!s.submitted) return draw_frame();
    comp_finish_submitted();
    return s.submitted;
}

void draw_begin_frame() {
    Drawer& s = drawer();
    if (!s.turn_at_clear) return;
    s.turn_at_clear = false;
    std::swap(s.frame, s.other);
    s.canvas = canvas_of(s.frame);
}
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
