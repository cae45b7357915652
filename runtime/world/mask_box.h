// An instance's collision box from its mask, scales and angle, kept with the instance and worked out
// again only when one of those changes: the inline part every collision test goes through.
#pragma once

#include "world/world.h"

namespace rt {

// Works out the box relative to the instance's position for its current mask, scales and angle.
void remake_mask_box(const Instance& in, int sprite);

inline const Instance::MaskBox& mask_box(const Instance& in) {
    const Instance::MaskBox& m = in.mask_box;
    const int spr = in.mask_index >= 0 ? in.mask_index : in.sprite_index;
    if (!(m.known && m.sprite == spr && m.xscale == in.image_xscale && m.yscale == in.image_yscale &&
          m.angle == in.image_angle))
        remake_mask_box(in, spr);
    return m;
}

// The box where the instance stands now; false when it has no mask.
inline bool box_now(const Instance& in, Box& out) {
    const Instance::MaskBox& m = mask_box(in);
    if (!m.has) return false;
    out = {in.x + m.l, in.y + m.t, in.x + m.r, in.y + m.b};
    return true;
}

} // namespace rt
