// Screenshots as PNG, straight from the composed frame.
#include "screenshot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace rt {

bool save_png(const SDL_Surface* frame, const std::string& file, std::string& error) {
    if (!frame) {
        error = "cannot write screenshot " + file + ": no frame was drawn";
        return false;
    }
    // SDL's writer only reads the pixels.
    if (IMG_SavePNG(const_cast<SDL_Surface*>(frame), file.c_str()) != 0) {
        error = "cannot write screenshot " + file + ": " + IMG_GetError();
        return false;
    }
    return true;
}

} // namespace rt
