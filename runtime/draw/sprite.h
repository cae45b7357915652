// Sprites: frames in texture pages, an origin, a collision mask box and a playback speed, read from
// the manifest the asset build writes.
#pragma once

#include <string>
#include <vector>

namespace rt {

struct SpriteFrame {
    int page = 0; // texture page index
    int x = 0, y = 0;
};

struct Sprite {
    std::string name;
    int width = 0, height = 0;
    int xorigin = 0, yorigin = 0;
    bool has_mask = false;
    int mask_l = 0, mask_t = 0, mask_r = 0, mask_b = 0; // image pixels, inclusive
    double fps = 0;                                     // frames per second of playback
    std::vector<SpriteFrame> frames;
};

// Manifest lines (one sprite each; '#' comments):
//   page FILE [W H]                            -> next page index, image relative to the manifest, of
//                                                 W x H pixels (refused when the image is not)
//   sprite NAME W H XO YO MASK FPS N PAGE X Y [PAGE X Y ...]
// where MASK is `none` or `L,T,R,B` in image pixels (inclusive).
// Sprite index i is the i-th of `names`; every name must be in the manifest.
bool sprites_load(const std::string& manifest, const std::vector<std::string>& names, std::string& error);
// Sprites defined in code (tests): replaces the table.
void sprites_set(std::vector<Sprite> sprites);
int sprite_count();
const Sprite& sprite_get(int spr);
// The sprite, or null for an index that names none (the cheap form for per-step queries).
const Sprite* sprite_ptr(int spr);
int sprite_find(const std::string& name);       // -1 if unknown
const std::vector<std::string>& sprite_pages(); // page files, absolute paths

} // namespace rt
