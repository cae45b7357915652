// PNG files through libpng: any PNG read into the compositor's ARGB8888 images, and the frame's words
// encoded as plain 8-bit RGBA with libpng's defaults, so the same pixels always give the same bytes.
#pragma once

#include <cstdint>
#include <string>

#include "draw/image.h"

namespace rt {

// Reads any PNG (palette, grey, 16-bit, with or without alpha) as straight-alpha ARGB8888 words; on
// failure `error` says why.
bool png_read(const std::string& path, Image& out, std::string& error);
// A PNG's size from its header alone, nothing decoded; on failure `error` says why.
bool png_size(const std::string& path, int& w, int& h, std::string& error);
// Encodes w x h pixels of 0xAARRGGBB words, `pitch` bytes from one row to the next, into `png`.
bool png_encode(const std::uint32_t* argb, int w, int h, int pitch, std::string& png, std::string& error);

} // namespace rt
