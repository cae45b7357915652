// Packing sprite frames into texture pages and writing the manifest the game loads.
#pragma once

#include <string>
#include <vector>

#include "source.h"

namespace atlas {

struct Placed {
    int page = 0, x = 0, y = 0;
};

struct Atlas {
    std::vector<Image> pages;
    std::vector<std::string> page_files;    // file names, relative to the manifest
    std::vector<std::vector<Placed>> where; // per sprite (same order as the input), per frame
};

constexpr int kMaxPage = 2048;
constexpr int kPadding = 2; // transparent gap around each frame, so scaled or turned frames never bleed

// Small frames share shelf-packed pages of at most 2048x2048; pictures wider or taller than 512 get a
// page of their own.
Atlas pack(const std::vector<SpriteDef>& sprites);

// The manifest text (see runtime/draw/sprite.h), sprites in the given order.
std::string manifest_text(const std::vector<SpriteDef>& sprites, const Atlas& atlas);

} // namespace atlas
