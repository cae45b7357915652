// The frame today: an SDL surface that SDL's software renderer draws into, at the view's size.
// Everything that needs the frame's pixels asks frame_get(), so the way the frame is made can change
// here alone.
#include "frame.h"

#include <SDL2/SDL.h>

#include "draw.h"
#include "view_scale.h"

namespace rt {
namespace {

struct FrameStore {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

FrameStore& store() {
    static FrameStore f;
    return f;
}

} // namespace

bool frame_open(std::string& error) {
    FrameStore& f = store();
    if (f.surface) return true;
    f.surface = SDL_CreateRGBSurfaceWithFormat(0, kViewW, kViewH, 32, SDL_PIXELFORMAT_ARGB8888);
    f.renderer = f.surface ? SDL_CreateSoftwareRenderer(f.surface) : nullptr;
    if (!f.renderer) {
        error = std::string("cannot make the frame to draw in: ") + SDL_GetError();
        frame_close();
        return false;
    }
    if (!draw_set_renderer(f.renderer, error)) {
        frame_close();
        return false;
    }
    return true;
}

void frame_close() {
    FrameStore& f = store();
    std::string ignored;
    if (f.renderer && draw_renderer() == f.renderer) draw_set_renderer(nullptr, ignored);
    if (f.renderer) SDL_DestroyRenderer(f.renderer);
    if (f.surface) SDL_FreeSurface(f.surface);
    f.renderer = nullptr, f.surface = nullptr;
}

Frame frame_get() {
    FrameStore& f = store();
    if (!f.surface) return {};
    SDL_RenderFlush(f.renderer); // draws SDL may still hold back reach the pixels first
    return {static_cast<const std::uint32_t*>(f.surface->pixels), f.surface->pitch};
}

} // namespace rt
