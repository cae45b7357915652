// Screenshots as PNG, straight from the frame the window shows.
#include "platform/screenshot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "draw/view_scale.h"
#include "platform/outputs.h"

namespace rt {

bool save_png(const Frame& frame, const std::string& file, std::string& error) {
    if (!frame.pixels) {
        error = "cannot write the screenshot " + file + ": nothing was drawn";
        return false;
    }
    // The PNG writer only reads the pixels, so the frame is wrapped, not copied.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(frame.pixels), kViewW,
                                                           kViewH, 32, frame.pitch, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        error = "cannot write the screenshot " + file + ": " + SDL_GetError();
        return false;
    }
    bool ok = write_png(shot, "screenshot", file, error); // every write checked
    SDL_FreeSurface(shot);
    return ok;
}

} // namespace rt
