// Screenshots as PNG, read back from whatever drew the frame.
#include "screenshot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "outputs.h"
#include "window.h"

namespace rt {

bool save_png(SDL_Surface* surface, SDL_Renderer* renderer, const std::string& file, std::string& error) {
    SDL_Surface* shot = nullptr;
    if (!surface) {
        shot = SDL_CreateRGBSurfaceWithFormat(0, kViewW, kViewH, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch);
        surface = shot;
    }
    bool ok = write_png(surface, "screenshot", file, error); // every write checked
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

} // namespace rt
