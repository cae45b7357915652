// Fonts: TrueType, OpenType and bitmap faces found through fontconfig and drawn with FreeType, one bit
// per pixel (no anti-aliasing). Letters that would touch are set a pixel further apart.
#pragma once

#include <string>
#include <vector>

#include "font_find.h"

struct SDL_Surface;

namespace rt {

// Font index i is the i-th definition; the default font (-1) is `fallback`.
bool fonts_load(const std::vector<FontDef>& defs, const FontDef& fallback, std::string& error);
int font_count();
int font_line_height(int font); // ascent plus descent
// The width of the line's image: its advances, the pixels that keep letters apart, and any ink
// past the last advance.
int font_text_width(int font, const std::string& line);
// The line in white on a clear 8-bit surface (palette index 0 clear, 1 ink) that the caller frees;
// null for an empty line or when no fonts are loaded.
SDL_Surface* font_render_line(int font, const std::string& line);
void fonts_close();

} // namespace rt
