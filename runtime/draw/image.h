// CPU images in the frame's own pixel layout (ARGB8888 words, straight alpha): sprite pages, text
// lines and shapes made in code, all drawn by the compositor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace rt {

struct Image {
    int w = 0, h = 0;
    std::vector<std::uint32_t> px; // row-major, w words a row
    // Tells images apart for the compositor's caches: a fresh number for every image made.
    std::uint64_t id = next_id();
    static std::uint64_t next_id() {
        static std::uint64_t n = 0;
        return ++n;
    }
    const std::uint32_t* row(int y) const { return px.data() + std::size_t(y) * std::size_t(w); }
};

inline std::uint32_t argb(int r, int g, int b, int a) {
    return std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

// From texels whose bytes are R, G, B, A in memory order.
Image image_from_rgba(int w, int h, const std::uint32_t* rgba);
// From a surface of any format; a colour key becomes transparency.
bool image_from_surface(SDL_Surface* surface, Image& out);

} // namespace rt
