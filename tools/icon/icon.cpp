// Paints the desktop icon: a ripe tomato under a crescent moon on a night-blue tile, at 16x16
// "pixels" scaled up so it stays crisp pixel art at every size the desktop shows.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>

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
    Uint8 r, g, b;
};
constexpr Ink kPalette[] = {{'m', 0xfb, 0xf2, 0x36}, {'r', 0xd9, 0x57, 0x63}, {'d', 0xac, 0x32, 0x32},
                            {'h', 0xee, 0xc3, 0x9a}, {'g', 0x6a, 0xbe, 0x30}, {'s', 0xcb, 0xdb, 0xfc},
                            {'o', 0x22, 0x20, 0x34}};

Uint32 colour(const SDL_PixelFormat* f, char c) {
    for (const Ink& k : kPalette)
        if (k.c == c) return SDL_MapRGBA(f, k.r, k.g, k.b, 255);
    return SDL_MapRGBA(f, 0x3f, 0x3f, 0x74, 255);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: na_icon SIZE OUT.png\n");
        return 2;
    }
    int size = std::atoi(argv[1]);
    if (size < 16 || size % 16) {
        std::fprintf(stderr, "na_icon: size must be a multiple of 16\n");
        return 2;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    int k = size / 16;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            SDL_Rect r{x * k, y * k, k, k};
            SDL_FillRect(s, &r, colour(s->format, kArt[y][x]));
        }
    if (IMG_SavePNG(s, argv[2]) != 0) {
        std::fprintf(stderr, "na_icon: cannot write %s: %s\n", argv[2], IMG_GetError());
        return 1;
    }
    SDL_FreeSurface(s);
    return 0;
}
