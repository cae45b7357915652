// Opens the game's fonts with SDL_ttf, without anti-aliasing, and answers text metrics.
#include "font.h"

#include <SDL2/SDL_ttf.h>

#include <filesystem>
#include <unordered_map>

namespace rt {
namespace {

struct Fonts {
    std::vector<TTF_Font*> fonts;
    TTF_Font* fallback = nullptr;
    std::vector<int> line_height;
    int fallback_line = 12;
    bool ttf_started = false;
    // Text widths by font and string: wrapping measures the same words every frame, and shaping a
    // string costs microseconds. Emptied when it grows large (numbers that change every frame).
    std::unordered_map<std::string, int> widths;
};

// Never destroyed: fonts stay open to the end of the process (freed by fonts_close when the
// program shuts down normally), and nothing is torn down behind a font still in use.
Fonts& f() {
    static Fonts* s = new Fonts;
    return *s;
}

TTF_Font* open(const FontDef& def, std::string& error) {
    if (!std::filesystem::exists(def.path)) {
        error = "font `" + def.name + "`: " + def.path + " is missing (install the Debian package " +
                def.package + ")";
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(def.path.c_str(), def.size);
    if (!font) {
        error = "font `" + def.name + "`: cannot open " + def.path + ": " + TTF_GetError();
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_MONO);
    return font;
}

int m_height(TTF_Font* font) {
    int w = 0, h = 0;
    if (font && TTF_SizeUTF8(font, "M", &w, &h) == 0) return h;
    return 12;
}

} // namespace

bool fonts_load(const std::vector<FontDef>& defs, const FontDef& fallback, std::string& error) {
    Fonts& s = f();
    if (!s.ttf_started) {
        if (TTF_Init() != 0) {
            error = std::string("cannot start the font renderer: ") + TTF_GetError();
            return false;
        }
        s.ttf_started = true;
    }
    fonts_close();
    s.fallback = open(fallback, error);
    if (!s.fallback) return false;
    s.fallback_line = m_height(s.fallback);
    for (const auto& def : defs) {
        TTF_Font* font = open(def, error);
        if (!font) return false;
        s.fonts.push_back(font);
        s.line_height.push_back(m_height(font));
    }
    return true;
}

int font_count() { return int(f().fonts.size()); }

TTF_Font* font_handle(int font) {
    Fonts& s = f();
    if (font >= 0 && font < int(s.fonts.size())) return s.fonts[std::size_t(font)];
    return s.fallback;
}

int font_line_height(int font) {
    Fonts& s = f();
    if (font >= 0 && font < int(s.line_height.size())) return s.line_height[std::size_t(font)];
    return s.fallback_line;
}

int font_text_width(int font, const std::string& line) {
    TTF_Font* handle = font_handle(font);
    if (!handle || line.empty()) return 0;
    Fonts& s = f();
    std::string key = std::to_string(font) + '\n' + line;
    if (auto it = s.widths.find(key); it != s.widths.end()) return it->second;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(handle, line.c_str(), &w, &h) != 0) w = 0;
    if (s.widths.size() > 4096) s.widths.clear();
    s.widths.emplace(std::move(key), w);
    return w;
}

void fonts_close() {
    Fonts& s = f();
    for (auto* font : s.fonts) TTF_CloseFont(font);
    s.fonts.clear();
    s.line_height.clear();
    if (s.fallback) TTF_CloseFont(s.fallback);
    s.fallback = nullptr;
    s.widths.clear();
}

} // namespace rt
