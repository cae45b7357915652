// Drawing an instance's sprite with its own image values (frame, scale, angle, blend, alpha).
#pragma once

#include "world/object.h"

namespace rt {

// Default drawing of an instance: its sprite with all image_* values; alpha is the lower of
// image_alpha and the draw alpha.
void draw_self(const Instance& self);
// `frame` -1 means the calling instance's image_index; draw_sprite is unscaled.
void draw_sprite(const Instance& self, int spr, double frame, double x, double y);
void draw_sprite_ext(const Instance& self, int spr, double frame, double x, double y, double xscale,
                     double yscale, double angle, Colour colour, double alpha);

} // namespace rt
