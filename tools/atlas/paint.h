// Painting helpers for the generated pictures: picture parameters, ordered dithering, seeded noise and
// palette ramps. Everything is a pure function of its inputs, so pictures come out the same every build.
#pragma once

#include <string>
#include <vector>

#include "source.h"

namespace atlas {

// Typed access to a picture's `param` lines; a missing or malformed value is a SourceError naming the
// picture and its file.
struct Params {
    const SpriteDef& def;
    const SourceSet& set;
    double num(const std::string& key) const;
    int integer(const std::string& key) const { return int(num(key)); }
    std::vector<double> nums(const std::string& key) const;
    Rgba colour(const std::string& key) const;               // one legend character or #rrggbb
    std::vector<Rgba> colours(const std::string& key) const; // several, separated by spaces
    std::string text(const std::string& key) const;
    bool has(const std::string& key) const { return def.params.count(key) != 0; }
    [[noreturn]] void fail(const std::string& msg) const;
};

// 4x4 Bayer threshold in (0, 1).
double bayer(int x, int y);
// Seeded hash of a lattice point, uniform in [0, 1).
double hash01(int x, int y, int seed);
// Smooth value noise in [0, 1) with features about `scale` pixels across.
double noise(double x, double y, double scale, int seed);
// Picks from a ramp of colours at level t in [0, 1], dithered between neighbouring steps.
Rgba ramp(const std::vector<Rgba>& cols, double t, int x, int y);

} // namespace atlas
