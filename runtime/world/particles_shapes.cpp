// Builds the particle shape textures from simple geometry and value noise, so they are smooth,
// centred on texel (32, 32) and identical on every run.
#include "world/particles_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "world/particles.h"

namespace rt {

namespace {

// Turns a shape number into a 64x64 block of packed texels. particle_shape_pixels picks a function
// from centre offsets (u, v) to grey and alpha, and render samples it over the whole texture; the
// one-texel shape is written directly instead. The ragged outlines of cloud, smoke and explosion
// come from hash01, through value_noise and fbm, to ring_noise, each with fixed seeds. No state is
// kept between calls, so shapes can be built in whatever order and repeated with the same result.
constexpr int kSize = kParticleShapeSize;
constexpr double kCentre = kSize / 2.0;
// With the centre at 32, a radius of 31 leaves a clear border one texel wide: the square starts at
// column 1 and ends at column 62.
constexpr double kRadius = 31; // most shapes span 62 texels at size 1
constexpr double kPi = 3.14159265358979323846;

double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// An S-curve from 0 at e0 to 1 at e1, flat at both ends; 0.25 between 0 and 1 gives 0.15625. The
// edges must differ, since their difference is the divisor.
double smoothstep(double e0, double e1, double x) {
    const double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Integer hash to [0, 1): the noise needs no generator state, so building a shape never disturbs
// the game's random sequence.
double hash01(int x, int y, int seed) {
    // The casts make negative lattice positions wrap in unsigned arithmetic. They do occur: the
    // cloud's u / 8 + 3 reaches about -1 at the left border.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^
                      static_cast<std::uint32_t>(y) * 0xD8163841u ^
                      static_cast<std::uint32_t>(seed) * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    // Keeps 24 bits and divides by 2^24, so the largest result is 16777215 / 16777216, just under
    // 1.
    return (h & 0xFFFFFF) / double(0x1000000);
}

// Blends the hashes of the four lattice corners around the point. The weights are smoothed so the
// slope is zero at cell borders and no creases show there. floor, unlike a plain cast, keeps cells
// even below zero.
double value_noise(double x, double y, int seed) {
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const double tx = smoothstep(0, 1, x - fx), ty = smoothstep(0, 1, y - fy);
    const double a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
    const double c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Fractal noise in [0, 1].
double fbm(double x, double y, int seed, int octaves) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave gets its own seed, so finer layers are not shrunken copies of the first.
        sum += amp * value_noise(x, y, seed + o * 101);
        norm += amp;
        x *= 2.03;
        y *= 2.03;
        amp *= 0.5;
    }
    // Dividing by the summed weights restores the full range: three octaves weigh 0.5 + 0.25 +
    // 0.125 = 0.875. At least one octave is needed, or this is 0 / 0.
    return sum / norm;
}

// Noise around a circle, seamless at 0/360 degrees: sampled on a circle in noise space.
double ring_noise(double angle, double scale, int seed) {
    // A larger scale makes the circle cross more noise cells per turn, which gives more lobes on
    // the rim.
    return fbm(std::cos(angle) * scale + 10, std::sin(angle) * scale + 10, seed, 3);
}

// Fills a texture from f(u, v) -> (grey, alpha) in 0..1, with u, v measured from the centre in texels
// and f averaged over 4x4 samples per texel so hard edges come out antialiased.
using ShapeFn = std::function<std::array<double, 2>(double u, double v)>;

// f runs samples squared times per texel: 65536 calls at the default 4, 16384 at the 2 used by the
// noise shapes. f must keep alpha within 0..1, because only grey is clamped before packing.
std::vector<std::uint32_t> render(const ShapeFn& f, int samples = 4) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(kSize * kSize));
    for (int j = 0; j < kSize; ++j)
        for (int i = 0; i < kSize; ++i) {
            double grey = 0, alpha = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    // Samples sit at the middle of their sub-cells: with 4 per side, texel 32 is
                    // read at u = 0.125, 0.375, 0.625 and 0.875.
                    const double u = i + (sx + 0.5) / samples - kCentre;
                    const double v = j + (sy + 0.5) / samples - kCentre;
                    const auto [g, a] = f(u, v);
                    grey += g * a; // alpha-weighted so edges do not darken
                    alpha += a;
                }
            const double a = alpha / (samples * samples);
            // Undoes the alpha weighting. A fully transparent texel has no weight to divide by and
            // becomes white.
            const double g = alpha > 0 ? grey / alpha : 1;
            px[static_cast<std::size_t>(j * kSize + i)] = shape_texel(
                static_cast<int>(std::lround(clamp01(g) * 255)), static_cast<int>(std::lround(a * 255)));
        }
    return px;
}

// Accepts a bool as 0 or 1, and formulas that overshoot 1, which then flatten into a solid core.
std::array<double, 2> white(double alpha) { return {1, clamp01(alpha)}; }

// Clamping the projection to the segment measures points past an end from that end, so strokes get
// round caps. The two ends must differ, since the squared length is the divisor.
double dist_to_segment(double u, double v, double x0, double y0, double x1, double y1) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double t = clamp01(((u - x0) * dx + (v - y0) * dy) / (dx * dx + dy * dy));
    return std::hypot(u - (x0 + t * dx), v - (y0 + t * dy));
}

bool inside_star(double u, double v) {
    // five points, one straight up; inside when the point lies within the wedge's triangle
    const double r = std::hypot(u, v);
    if (r > kRadius) return false;
    const double step = 2 * kPi / 5;
    double a = std::atan2(-v, u) - kPi / 2;
    // fmod keeps the sign of its input, so 20 pi, exactly 50 steps of 72 degrees, is added to make
    // it positive. An angle of 80 degrees becomes 3716, leaves 44 after the modulo, and ends as 8
    // degrees from the nearest point.
    a = std::fmod(a + 20 * kPi + step / 2, step) - step / 2; // angle from the nearest point
    const double outer = kRadius, inner = kRadius * 0.42;
    // the edge from the tip (outer, 0) to the inner corner (inner, step/2), in polar form
    const double tipX = outer, tipY = 0;
    const double inX = inner * std::cos(step / 2), inY = inner * std::sin(step / 2);
    // Taking the absolute angle folds the wedge onto one half, so a single edge test covers both
    // sides of a point.
    const double px = r * std::cos(std::fabs(a)), py = r * std::sin(std::fabs(a));
    // same side of the edge as the centre
    const double cross = (inX - tipX) * (py - tipY) - (inY - tipY) * (px - tipX);
    const double crossCentre = (inX - tipX) * (0 - tipY) - (inY - tipY) * (0 - tipX);
    return (cross > 0) == (crossCentre > 0);
}

std::vector<std::uint32_t> make_pixel() {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(kSize * kSize), shape_texel(255, 0));
    px[static_cast<std::size_t>(kSize / 2 * kSize + kSize / 2)] = shape_texel(255, 255);
    return px;
}

std::vector<std::uint32_t> make_sphere() {
    return render([](double u, double v) -> std::array<double, 2> {
        const double r = std::hypot(u, v) / kRadius;
        if (r > 1) return {1, 0};
        // Height of a unit hemisphere over the disc, which makes (nx, ny, nz) the surface normal.
        // The return above keeps the root's argument from going negative.
        const double nz = std::sqrt(1 - r * r);
        const double nx = u / kRadius, ny = v / kRadius;
        const double lx = -0.45, ly = -0.55, lz = 0.70; // light from the upper left
        const double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
        // The highlight follows mostly nz, so it stays near the middle and leans only slightly
        // towards the light; the power of 40 keeps it small.
        const double specular = std::pow(std::max(0.0, nz * 0.9 + diffuse * 0.1), 40) * 0.35;
        return {clamp01(0.22 + 0.78 * diffuse + specular), 1};
    });
}

// Soft smoke puff: a disc whose rim wobbles with angle, alpha easing off smoothly from the centre to
// nothing well inside the texture border, with mottled density inside.
std::vector<std::uint32_t> make_cloud() {
    return render(
        [](double u, double v) {
            const double r = std::hypot(u, v);
            const double rim = kRadius * (0.74 + 0.26 * ring_noise(std::atan2(v, u), 2.0, 11));
            const double falloff = 1 - smoothstep(0.1, 1.0, r / rim);
            const double mottle = 0.5 + 0.5 * smoothstep(0.25, 0.75, fbm(u / 8 + 3, v / 8 + 7, 23, 3));
            // Mottle lies in 0.5..1, so the factor on falloff runs from about 0.84 to 1.25. Where
            // the product passes 1, white clamps it and the puff's middle turns solid.
            return white(falloff * (0.35 + 0.65 * mottle) * 1.25);
        },
        2);
}

std::vector<std::uint32_t> make_smoke() {
    return render(
        [](double u, double v) {
            const double r = std::hypot(u, v);
            const double rim = kRadius * (0.7 + 0.3 * ring_noise(std::atan2(v, u), 2.2, 41));
            const double falloff = 1 - smoothstep(0.1, 1.0, r / rim);
            const double wisps = smoothstep(0.3, 0.8, fbm(u / 7 + 1, v / 7 + 5, 57, 5));
            // Wisps can drop to 0, so density varies from 0.28 to 0.8 of the falloff: more
            // contrast than the cloud, and never fully opaque.
            return white(falloff * (0.35 + 0.65 * wisps) * 0.8);
        },
        2);
}

std::vector<std::uint32_t> make_explosion() {
    return render(
        [](double u, double v) -> std::array<double, 2> {
            const double r = std::hypot(u, v);
            const double rim = kRadius * (0.62 + 0.38 * ring_noise(std::atan2(v, u), 2.8, 71));
            // The edge fades over the last 4 texels only, which keeps the outline crisper than the
            // smoke's. The rim itself wanders between about 19 and 31 texels.
            const double edge = 1 - smoothstep(rim - 4, rim, r);
            const double n = fbm(u / 6 + 2, v / 6 + 9, 83, 4);
            // The noise brightens less towards the outside: grey can reach 1 at the centre but at
            // most 0.775 at the full radius.
            const double grey = 0.55 + 0.45 * smoothstep(0.2, 0.8, n) * (1 - 0.5 * r / kRadius);
            return {grey, edge * (0.75 + 0.25 * n)};
        },
        2);
}

std::vector<std::uint32_t> make_snow() {
    return render([](double u, double v) {
        double d = 1e9;
        for (int arm = 0; arm < 6; ++arm) {
            const double a = arm * kPi / 3;
            const double cx = std::cos(a), cy = std::sin(a);
            // Keeping the smallest distance to all strokes joins them into one figure, with no
            // brighter spots where they cross.
            d = std::min(d, dist_to_segment(u, v, 0, 0, cx * 29, cy * 29));
            for (double at : {0.45, 0.7}) { // two pairs of side branches per arm
                const double bx = cx * 29 * at, by = cy * 29 * at;
                const double len = at < 0.5 ? 9 : 6;
                for (double side : {-1.0, 1.0}) {
                    const double b = a + side * kPi / 4;
                    d = std::min(
                        d, dist_to_segment(u, v, bx, by, bx + std::cos(b) * len, by + std::sin(b) * len));
                }
            }
        }
        // Strokes are solid up to 0.6 texels from their middle line and gone at 1.6. Arms 29 long
        // therefore end at 30.6, inside the radius.
        return white(1.6 - d);
    });
}

} // namespace

std::vector<std::uint32_t> particle_shape_pixels(int shape) {
    switch (shape) {
    case pt_shape_disk:
        return render([](double u, double v) { return white(std::hypot(u, v) <= kRadius); });
    case pt_shape_square:
        return render(
            [](double u, double v) { return white(std::fabs(u) <= kRadius && std::fabs(v) <= kRadius); });
    case pt_shape_line:
        return render([](double u, double v) { return white(std::fabs(u) <= kRadius && std::fabs(v) <= 5); });
    case pt_shape_star:
        return render([](double u, double v) { return white(inside_star(u, v)); });
    case pt_shape_circle:
        return render([](double u, double v) {
            const double r = std::hypot(u, v);
            return white(r <= kRadius && r >= kRadius - 3);
        });
    case pt_shape_ring:
        return render([](double u, double v) {
            const double r = std::hypot(u, v);
            // A soft band brightest at radius 23, down to about 0.37 five texels either side. It
            // is still about 0.24 at radius 29, so the next line fades it out before the texture
            // border.
            const double band = std::exp(-std::pow((r - 23) / 5.0, 2));
            return white(band * (1 - smoothstep(29, 31.5, r)));
        });
    case pt_shape_sphere:
        return make_sphere();
    case pt_shape_flare:
        return render([](double u, double v) {
            const double r = std::hypot(u, v) / kRadius;
            const double glow = std::pow(clamp01(1 - r), 2.2);
            const double rayH = std::exp(-std::fabs(v) / 1.2) * clamp01(1 - std::fabs(u) / kRadius);
            const double rayV = std::exp(-std::fabs(u) / 1.2) * clamp01(1 - std::fabs(v) / kRadius);
            return white(glow + 0.8 * std::max(rayH, rayV));
        });
    case pt_shape_spark:
        return render([](double u, double v) {
            const double au = std::fabs(u), av = std::fabs(v);
            // The larger offset is the distance along an arm and the smaller the distance across
            // it, so one formula draws all four arms.
            const double along = [](double t) {
                return std::pow(clamp01(1 - t / kRadius), 2.5);
            }(std::max(au, av));
            const double across = std::exp(-std::min(au, av) / 0.9);
            // The same pair of offsets turned by 45 degrees, used for the shorter, half-strength
            // diagonal rays.
            const double du = std::fabs(u - v) / std::sqrt(2.0), dv = std::fabs(u + v) / std::sqrt(2.0);
            const double diag = 0.5 * std::pow(clamp01(1 - std::max(du, dv) / (kRadius * 0.55)), 2.5) *
                                std::exp(-std::min(du, dv) / 0.7);
            const double core = std::exp(-std::pow(std::hypot(u, v) / 3.5, 2));
            return white(along * across + diag + core);
        });
    case pt_shape_explosion:
        return make_explosion();
    case pt_shape_cloud:
        return make_cloud();
    case pt_shape_smoke:
        return make_smoke();
    case pt_shape_snow:
        return make_snow();
    default:
        return make_pixel();
    }
}

} // namespace rt
