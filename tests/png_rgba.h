// PNG files as R, G, B, A bytes, for tests that look at the pixels of a picture the game wrote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "draw/png.h"
#include "platform/outputs.h"

struct RgbaPicture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> bytes; // four a pixel, row-major
    std::string error;               // why the file did not load
    explicit operator bool() const { return w > 0; }
    const std::uint8_t* at(int x, int y) const {
        return bytes.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
    }
    std::uint8_t* at(int x, int y) {
        return bytes.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
    }
};

inline RgbaPicture read_rgba_png(const std::string& path) {
    RgbaPicture pic;
    rt::Image img;
    if (!rt::png_read(path, img, pic.error)) return pic;
    pic.w = img.w, pic.h = img.h;
    pic.bytes.reserve(img.px.size() * 4);
    for (std::uint32_t p : img.px)
        for (int shift : {16, 8, 0, 24}) pic.bytes.push_back(std::uint8_t(p >> shift));
    return pic;
}

inline bool write_rgba_png(const RgbaPicture& pic, const std::string& path, std::string& error) {
    std::vector<std::uint32_t> argb;
    argb.reserve(pic.bytes.size() / 4);
    for (std::size_t i = 0; i + 3 < pic.bytes.size(); i += 4)
        argb.push_back(rt::argb(pic.bytes[i], pic.bytes[i + 1], pic.bytes[i + 2], pic.bytes[i + 3]));
    return rt::write_png({argb.data(), pic.w, pic.h, pic.w * 4}, "picture", path, error);
}
