// The compositor's row kernels: texels made ready for a paint (modulated and weighted by their
// alpha), and ready texels blended over the canvas, normally or as added light clipped at white. They
// use plain vector types the compiler lowers to whatever the machine has (SSE2, NEON, or scalar code).
#pragma once

#include <cstdint>

#include "compositor.h"

namespace rt::kernel {

// Makes a run of straight texels ready for `p`, in place.
void ready_run(std::uint32_t* t, int n, Paint p);
// Ready texels over canvas pixels: normal blending.
void blend_over(std::uint32_t* dst, const std::uint32_t* ready, int n);
// Ready texels added to canvas pixels, each channel clipped at 255.
void blend_add(std::uint32_t* dst, const std::uint32_t* ready, int n);
inline void blend(std::uint32_t* dst, const std::uint32_t* ready, int n, bool add) {
    add ? blend_add(dst, ready, n) : blend_over(dst, ready, n);
}

} // namespace rt::kernel
