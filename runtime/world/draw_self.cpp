// Drawing an instance's sprite with its own image values.
#include "world/draw_self.h"

#include <algorithm>
#include <cmath>

#include "draw/draw.h"

namespace rt {

// Fills in the instance's own values before draw_sprite_raw: any negative frame, not just -1,
// becomes image_index, and the result is floored, so 2.9 draws frame 2.
static int frame_of(const Instance& self, double frame) {
    return int(std::floor(frame < 0 ? self.image_index : frame));
}

void draw_self(const Instance& self) {
    draw_sprite_raw(self.sprite_index, frame_of(self, -1), self.x, self.y, self.image_xscale,
                    self.image_yscale, self.image_angle, self.image_blend,
                    std::min(self.image_alpha, draw_get_alpha()));
}

void draw_sprite(const Instance& self, int spr, double frame, double x, double y) {
    draw_sprite_raw(spr, frame_of(self, frame), x, y, 1, 1, 0, c_white, draw_get_alpha());
}

// Passes alpha on as given: the draw alpha, which draw_self takes as a ceiling and draw_sprite
// uses outright, plays no part here.
void draw_sprite_ext(const Instance& self, int spr, double frame, double x, double y, double xs, double ys,
                     double angle, Colour colour, double alpha) {
    draw_sprite_raw(spr, frame_of(self, frame), x, y, xs, ys, angle, colour, alpha);
}

} // namespace rt
