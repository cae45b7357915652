// What one particle looks like when drawn: the draw pass and tests read particles through this.
#pragma once

#include <functional>

#include "base/core.h"

namespace rt {

struct ParticleDraw {
    int shape;
    double x, y;           // whole pixels
    double xscale, yscale; // type scale times current size
    double angle;          // degrees counter-clockwise
    Colour colour;
    double alpha;
    bool additive;
};

// Calls fn for every live particle of the system, oldest first (the order they are drawn in).
void particles_for_each_draw(int ps, const std::function<void(const ParticleDraw&)>& fn);

} // namespace rt
