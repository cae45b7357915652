// Paints the desktop icon: a ripe tomato under a crescent moon on a night-blue tile, at 16x16
// "pixels" scaled up so it stays crisp pixel art at every size the desktop shows.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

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

// Every art pixel a whole k x k square, so no size blurs; a size that is not a multiple of 16 (24)
// gets the art centred on a wider night margin.
atlas::Image paint(int size) {
    atlas::Image icon(size, size);
    const int k = size / 16, margin = (size - 16 * k) / 2;
    icon.fill_rect(0, 0, size - 1, size - 1, colour('.'));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int left = margin + x * k, top = margin + y * k;
            icon.fill_rect(left, top, left + k - 1, top + k - 1, colour(kArt[y][x]));
        }
    return icon;
}

void put16(std::string& out, unsigned v) { out += char(v & 0xff), out += char(v >> 8 & 0xff); }
void put32(std::string& out, unsigned v) { put16(out, v & 0xffff), put16(out, v >> 16); }

// A Windows icon file (for the .exe) holding the icon at the sizes Windows shows, each as a 32-bit
// bitmap with its alpha: rows bottom up in B, G, R, A, then an all-clear mask (the alpha rules).
std::string ico(const std::vector<int>& sizes) {
    std::string head, images;
    put16(head, 0), put16(head, 1), put16(head, unsigned(sizes.size()));
    unsigned offset = 6 + 16 * unsigned(sizes.size());
    for (int size : sizes) {
        const atlas::Image icon = paint(size);
        std::string img;
        put32(img, 40), put32(img, unsigned(size)), put32(img, unsigned(2 * size)); // colour and mask rows
        put16(img, 1), put16(img, 32);
        for (int i = 0; i < 6; ++i) put32(img, 0);
        for (int y = size - 1; y >= 0; --y)
            for (int x = 0; x < size; ++x) {
                const atlas::Rgba c = icon.at(x, y);
                img += char(c.b), img += char(c.g), img += char(c.r), img += char(c.a);
            }
        img.append(std::size_t((size + 31) / 32 * 4 * size), '\0');
        head += char(size >= 256 ? 0 : size), head += char(size >= 256 ? 0 : size), head += '\0',
            head += '\0';
        put16(head, 1), put16(head, 32), put32(head, unsigned(img.size())), put32(head, offset);
        offset += unsigned(img.size());
        images += img;
    }
    return head + images;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "ico") == 0) {
        const std::string bytes = ico({16, 24, 32, 48, 64, 256});
        std::FILE* f = std::fopen(argv[2], "wb");
        const bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        if (!(f && std::fclose(f) == 0 && ok)) {
            std::fprintf(stderr, "na_icon: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: na_icon SIZE OUT.png | na_icon ico OUT.ico\n");
        return 2;
    }
    int size = std::atoi(argv[1]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "na_icon: size must be 16 to 1024 pixels\n");
        return 2;
    }
    try {
        atlas::write_png(argv[2], paint(size));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "na_icon: %s\n", e.what());
        return 1;
    }
    return 0;
}
