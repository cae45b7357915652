// Paints the desktop icon: a ripe tomato under a crescent moon on a night-blue tile, at 16x16
// "pixels" scaled up so it stays crisp pixel art at every size the desktop shows.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "image.h"

namespace {

// One character per pixel: . night, m moon, r tomato, d tomato shade, h gleam, g leaf, s star, o outline.
// clang-format off
const char* kArt[16] = {
    "................",
    ".s.......mm.....",
    ".........mmm..s.",
    "..........mm....",
    "....s.....mm....",
    "..........m.....",
    "......ggg.......",
    ".....ogggo......",
    "...oorrgrroo....",
    "..orrhrrrrrdo...",
    "..orhrrrrrrdo...",
    "..orrrrrrrddo...",
    "..orrrrrrdddo...",
    "...odrrrdddo....",
    "....oooooo......",
    "................",
};
// clang-format on

// The palette, by the characters above; anything else is night.
struct Ink {
    char c;
    atlas::Rgba rgba;
};
constexpr Ink kPalette[] = {{'m', {0xfb, 0xf2, 0x36, 255}}, {'r', {0xd9, 0x57, 0x63, 255}},
                            {'d', {0xac, 0x32, 0x32, 255}}, {'h', {0xee, 0xc3, 0x9a, 255}},
                            {'g', {0x6a, 0xbe, 0x30, 255}}, {'s', {0xcb, 0xdb, 0xfc, 255}},
                            {'o', {0x22, 0x20, 0x34, 255}}};

atlas::Rgba colour(char c) {
    for (const Ink& k : kPalette)
        if (k.c == c) return k.rgba;
    return {0x3f, 0x3f, 0x74, 255};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: na_icon SIZE OUT.png\n");
        return 2;
    }
    int size = std::atoi(argv[1]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "na_icon: size must be 16 to 1024 pixels\n");
        return 2;
    }
    atlas::Image icon(size, size);
    // Every art pixel a whole k x k square, so no size blurs; a size that is not a multiple of 16
    // (24) gets the art centred on a wider night margin.
    const int k = size / 16, margin = (size - 16 * k) / 2;
    icon.fill_rect(0, 0, size - 1, size - 1, colour('.'));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int left = margin + x * k, top = margin + y * k;
            icon.fill_rect(left, top, left + k - 1, top + k - 1, colour(kArt[y][x]));
        }
    try {
        atlas::write_png(argv[2], icon);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "na_icon: %s\n", e.what());
        return 1;
    }
    return 0;
}
