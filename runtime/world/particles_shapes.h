// Procedural 64x64 textures for the built-in particle shapes: white (or grey-shaded) texels whose
// alpha gives the shape, tinted by the particle colour when drawn.
#pragma once

#include <cstdint>
#include <vector>

namespace rt {

inline constexpr int kParticleShapeSize = 64;
inline constexpr int kParticleShapeCount = 14;

// One texel in the layout texture_create takes: bytes R, G, B, A in memory order.
inline std::uint32_t shape_texel(int grey, int alpha) {
    const auto g = static_cast<std::uint32_t>(grey);
    return g | (g << 8) | (g << 16) | (static_cast<std::uint32_t>(alpha) << 24);
}
inline int shape_texel_alpha(std::uint32_t texel) { return static_cast<int>(texel >> 24); }
inline int shape_texel_grey(std::uint32_t texel) { return static_cast<int>(texel & 0xFF); }

// Row-major texels of a pt_shape_* (unknown shapes give the pixel). The same every call.
std::vector<std::uint32_t> particle_shape_pixels(int shape);

} // namespace rt
