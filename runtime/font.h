// Fonts: TrueType, OpenType and bitmap faces opened from system font packages with SDL_ttf,
// rendered without anti-aliasing. Text images are cached per font and string.
#pragma once

#include <string>
#include <vector>

struct _TTF_Font;

namespace rt {

struct FontDef {
    std::string name;
    std::string path;    // file of a Debian font package
    std::string package; // named in the error when the file is missing
    int size = 12;
};

// Font index i is the i-th definition; the default font (-1) is `fallback`.
bool fonts_load(const std::vector<FontDef>& defs, const FontDef& fallback, std::string& error);
int font_count();
_TTF_Font* font_handle(int font); // -1: default font
int font_line_height(int font);   // the height of "M"
int font_text_width(int font, const std::string& line);
void fonts_close();

} // namespace rt
