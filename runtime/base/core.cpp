// Colour construction and blending on the engine's 24-bit colours (red low byte, blue high byte).
#include "base/core.h"

#include <algorithm>

namespace rt {

namespace {

int channel(double v) {
    if (!(v > 0)) return 0; // also catches NaN
    return v >= 255 ? 255 : static_cast<int>(v);
}

// c1 + (c2 - c1) * t is the same blend as c1*(1-t) + c2*t, but merging a channel with itself gives the
// channel back exactly and t = 1 gives c2 exactly, where the other form can land a hair below and
// truncate one step too low. The conversion to int truncates toward zero.
int blend(int c1, int c2, double t) { return static_cast<int>(c1 + (c2 - c1) * t); }

} // namespace

// Components are truncated and clamped to 0..255.
Colour make_colour_rgb(double r, double g, double b) {
    return channel(r) | (channel(g) << 8) | (channel(b) << 16);
}

Colour merge_colour(Colour c1, Colour c2, double amount) {
    if (!(amount > 0)) amount = 0; // NaN counts as 0
    amount = std::min(amount, 1.0);
    return blend(colour_r(c1), colour_r(c2), amount) | (blend(colour_g(c1), colour_g(c2), amount) << 8) |
           (blend(colour_b(c1), colour_b(c2), amount) << 16);
}

} // namespace rt
