// RGBA images for the atlas tool: pixels, blitting and a few drawing helpers shared by the generators.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace atlas {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

struct Image {
    int w = 0, h = 0;
    std::vector<Rgba> px; // row-major, w * h

    Image() = default;
    Image(int width, int height, Rgba fill = {}) : w(width), h(height), px(size_t(width) * height, fill) {}
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    Rgba& at(int x, int y) { return px[size_t(y) * w + x]; }
    const Rgba& at(int x, int y) const { return px[size_t(y) * w + x]; }
    void set(int x, int y, Rgba c) {
        if (inside(x, y)) at(x, y) = c;
    }
    Rgba get(int x, int y) const { return inside(x, y) ? at(x, y) : Rgba{}; }
    // Copies the opaque-ish pixels of src (alpha > 0) onto this image at (dx, dy).
    void blit(const Image& src, int dx, int dy, bool flip_x = false) {
        for (int y = 0; y < src.h; y++)
            for (int x = 0; x < src.w; x++) {
                Rgba c = src.at(flip_x ? src.w - 1 - x : x, y);
                if (c.a) set(dx + x, dy + y, c);
            }
    }
    void fill_rect(int x0, int y0, int x1, int y1, Rgba c) { // inclusive corners
        for (int y = std::max(0, y0); y <= std::min(h - 1, y1); y++)
            for (int x = std::max(0, x0); x <= std::min(w - 1, x1); x++) at(x, y) = c;
    }
};

// Parses "#rrggbb"; returns false on a malformed string.
bool parse_hex(const std::string& s, Rgba& out);

// Writes an 8-bit RGBA PNG; throws std::runtime_error naming the file on failure.
void write_png(const std::string& path, const Image& img);

} // namespace atlas
