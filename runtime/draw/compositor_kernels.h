// The compositor's row kernels: texels made ready for a paint (modulated and weighted by their
// alpha), and ready texels blended over the canvas, normally or as added light clipped at white. They
// use plain vector types the compiler lowers to whatever the machine has (SSE2, NEON, or scalar code);
// on x86-64 a second build for AVX2 runs where the processor has it. Both give the same pixels.
#pragma once

#include <cstdint>

#include "draw/compositor.h"

namespace rt::kernel {

// Whether a build of the kernels for wider vectors than the base instruction set runs here; it is
// then used unless use_wide_rows(false) asks for the portable build (to compare the two).
bool wide_rows_available();
void use_wide_rows(bool on);

// Makes a run of straight texels ready for `p`, in place.
void ready_run(std::uint32_t* t, int n, Paint p);
// Ready texels over canvas pixels: normal blending.
void blend_over(std::uint32_t* dst, const std::uint32_t* ready, int n);
// Ready texels added to canvas pixels, each channel clipped at 255.
void blend_add(std::uint32_t* dst, const std::uint32_t* ready, int n);
// How a turned draw's pixels find their texels. Box pixel (x, y), mirrored inside the box when
// flipped to (kx, ky), samples texel ((kx * incx + incx / 2) >> 16, (ky * incy + incy / 2) >> 16)
// of `px`, `stride` words a row: nearest-neighbour scaling from the middle of each pixel.
struct TurnedMap {
    const std::uint32_t* px;
    int stride;
    int w, h; // the box
    unsigned incx, incy;
    bool flip_x, flip_y;
};
// Samples a run of n turned pixels: pixel i traces back to (sdx + i * icos, sdy + i * isin) in 16.16
// fixed point inside the box; outside it is clear.
void gather_turned(std::uint32_t* out, int n, int sdx, int sdy, int icos, int isin, const TurnedMap& m);
// The same tracing for canvas pixels [x0, x1) of a row `width` pixels wide, pixel x0 tracing back to
// (sdx, sdy), its ready texels blended straight onto the row, normally or as added light. Light
// skips pixels whose bits in `lit` (when not 0) are all set already, which it cannot change.
void trace_over(std::uint32_t* row, int x0, int x1, int width, int sdx, int sdy, int icos, int isin,
                const TurnedMap& m);
void trace_add(std::uint32_t* row, int x0, int x1, int width, int sdx, int sdy, int icos, int isin,
               const TurnedMap& m, std::uint32_t lit);
inline void blend(std::uint32_t* dst, const std::uint32_t* ready, int n, bool add) {
    add ? blend_add(dst, ready, n) : blend_over(dst, ready, n);
}

} // namespace rt::kernel
