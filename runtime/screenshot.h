// Screenshots: the frame just drawn, from the window's renderer or the headless surface, as PNG.
#pragma once

#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace rt {

// Saves the view: from `surface` when drawing headless, else read back from `renderer`.
bool save_png(SDL_Surface* surface, SDL_Renderer* renderer, const std::string& file, std::string& error);

} // namespace rt
