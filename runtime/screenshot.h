// Screenshots: the frame just composed, as PNG.
#pragma once

#include <string>

struct SDL_Surface;

namespace rt {

// Saves the frame (the draw layer's, the same in a window and headless).
bool save_png(const SDL_Surface* frame, const std::string& file, std::string& error);

} // namespace rt
