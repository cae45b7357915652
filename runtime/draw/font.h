// Fonts: TrueType, OpenType and bitmap faces opened from their files (the platform finds them) and
// drawn with FreeType, one bit per pixel (no anti-aliasing). Letters that would touch are set a pixel
// further apart.
#pragma once

#include <string>
#include <vector>

struct SDL_Surface;

namespace rt {

struct FontDef {
    std::string name;
    std::string family;  // fontconfig family, e.g. "Terminus (TTF)"
    std::string style;   // e.g. "Regular", "Medium"; empty takes the family's default face
    std::string package; // the Debian package that installs it, named when it is missing
    int size = 12;       // pixel size
};

struct FontFile {
    std::string path;
    int index = 0; // face within the file
};

// Opens files[i] for defs[i]: font index i is the i-th definition after the first, the default
// font (-1) the first.
bool fonts_open(const std::vector<FontDef>& defs, const std::vector<FontFile>& files, std::string& error);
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
