// Drawing text: lines rendered once by the font into images and kept, broken at newlines or wrapped
// at a width, aligned by the draw state and composed like any other image.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "draw/draw_internal.h"
#include "draw/font.h"

namespace rt {
namespace {

const Image* text_image(int font, const std::string& line) {
    Drawer& s = drawer();
    if (line.empty()) return nullptr;
    std::string key = std::to_string(font) + '\x1f' + line;
    auto it = s.text_cache.find(key);
    if (it != s.text_cache.end()) return &it->second;
    if (s.text_cache.size() > 2048) {
        comp_flush(); // waiting draws may still read the lines about to go
        s.text_cache.clear();
    }
    // White glyphs on a clear ground, tinted by the draw colour when drawn.
    SDL_Surface* surf = font_render_line(font, line);
    if (!surf) return nullptr;
    Image img;
    bool ok = image_from_surface(surf, img);
    SDL_FreeSurface(surf);
    if (!ok) return nullptr;
    return &(s.text_cache[key] = std::move(img));
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

// Breaks at the last space before a line would pass `w`; a word longer than `w` overruns.
std::vector<std::string> wrap_lines(const std::string& text, double w) {
    std::vector<std::string> out;
    int font = drawer().state.font;
    for (const std::string& para : split_lines(text)) {
        if (w < 0) {
            out.push_back(para);
            continue;
        }
        std::string cur;
        std::size_t i = 0;
        while (i <= para.size()) {
            std::size_t sp = para.find(' ', i);
            std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
            std::string trial = cur.empty() ? word : cur + " " + word;
            if (!cur.empty() && font_text_width(font, trial) > w) {
                out.push_back(cur);
                cur = word;
            } else {
                cur = trial;
            }
            if (sp == std::string::npos) break;
            i = sp + 1;
        }
        out.push_back(cur);
    }
    return out;
}

void draw_lines(double x, double y, const std::vector<std::string>& lines, double sep, double xs, double ys,
                double angle) {
    Drawer& s = drawer();
    int font = s.state.font;
    double lh = sep < 0 ? font_line_height(font) : sep;
    double total = lines.size() * lh;
    double top = s.state.valign == fa_middle ? -total / 2 : s.state.valign == fa_bottom ? -total : 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        draw_log_line("text " + std::to_string(int(std::floor(x))) + " " +
                      std::to_string(int(std::floor(y))) + " " + lines[i]);
        if (!s.painting()) continue;
        const Image* ti = text_image(font, lines[i]);
        if (!ti) continue;
        double w = ti->w;
        double left = s.state.halign == fa_center ? -std::floor(w / 2) : s.state.halign == fa_right ? -w : 0;
        // The line's top-left relative to (x, y), before scaling and turning.
        double lx = left, ly = top + i * lh;
        draw_image(*ti, {0, 0, ti->w, ti->h}, -lx, -ly, x, y, xs, ys, angle, s.state.colour, s.state.alpha,
                   s.state.blend);
    }
}

// With output off and no log, text needs no line breaking at all.
bool text_skipped() { return !drawer().output && !drawer().log_on; }

} // namespace

void draw_text(double x, double y, const std::string& text) {
    if (!text_skipped()) draw_lines(x, y, split_lines(text), -1, 1, 1, 0);
}
void draw_text_ext(double x, double y, const std::string& text, double sep, double w) {
    if (!text_skipped()) draw_lines(x, y, wrap_lines(text, w), sep, 1, 1, 0);
}
double string_width_ext(const std::string& text, double, double w) {
    int widest = 0;
    for (const auto& l : wrap_lines(text, w))
        widest = std::max(widest, font_text_width(drawer().state.font, l));
    return widest;
}
double string_height_ext(const std::string& text, double sep, double w) {
    double lh = sep < 0 ? font_line_height(drawer().state.font) : sep;
    return double(wrap_lines(text, w).size()) * lh;
}

} // namespace rt
