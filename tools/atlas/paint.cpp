// Painting helpers shared by the picture generators.
#include "paint.h"

#include <cmath>
#include <sstream>

namespace atlas {

// Generators read their settings through the Params accessors, which build on one another: text
// finds the raw value, nums and colours split it at whitespace, and num and colour insist on a
// single entry. Every rejection ends in fail, which throws with the sprite, file and line. The
// remaining functions depend only on their arguments, so a picture repaints identically.
void Params::fail(const std::string& msg) const {
    throw SourceError("sprite `" + def.name + "`: " + msg + " in " + def.file + ":" +
                      std::to_string(def.line));
}

std::string Params::text(const std::string& key) const {
    auto it = def.params.find(key);
    if (it == def.params.end()) fail("missing `param " + key + "` for the " + def.generator + " generator");
    return it->second;
}

// An empty value gives an empty list, so callers check the count.
std::vector<double> Params::nums(const std::string& key) const {
    std::istringstream in(text(key));
    std::vector<double> v;
    std::string w;
    while (in >> w) {
        char* end = nullptr;
        double d = std::strtod(w.c_str(), &end);
        // The whole word must parse, so `12px` is refused, as are nan and inf.
        if (*end || !std::isfinite(d)) fail("`param " + key + "`: `" + w + "` is not a number");
        v.push_back(d);
    }
    return v;
}

double Params::num(const std::string& key) const {
    auto v = nums(key);
    if (v.size() != 1) fail("`param " + key + "` takes one number");
    return v[0];
}

std::vector<Rgba> Params::colours(const std::string& key) const {
    std::istringstream in(text(key));
    std::vector<Rgba> v;
    std::string w;
    while (in >> w) {
        Rgba c;
        if (w.size() == 1 && set.legend.count(w[0]))
            c = set.legend.at(w[0]);
        else if (!parse_hex(w, c))
            fail("`param " + key + "`: `" + w + "` is neither a legend character nor #rrggbb");
        v.push_back(c);
    }
    if (v.empty()) fail("`param " + key + "` names no colour");
    return v;
}

Rgba Params::colour(const std::string& key) const {
    auto v = colours(key);
    if (v.size() != 1) fail("`param " + key + "` takes one colour");
    return v[0];
}

// Thresholds run from 0.03125 to 0.96875, so a strict comparison never passes for 0 and always
// passes for 1.
double bayer(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (m[y & 3][x & 3] + 0.5) / 16.0;
}

// Unsigned arithmetic makes overflow wrap predictably; keeping 24 bits gives a result from 0 up to
// but excluding 1.
double hash01(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) / double(0x1000000);
}

double noise(double x, double y, double scale, int seed) {
    double fx = x / scale, fy = y / scale;
    // Floor, unlike a plain cast, keeps the fractions within 0 to 1 for negative coordinates too.
    int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    double tx = fx - ix, ty = fy - iy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    double a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
    double c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

Rgba ramp(const std::vector<Rgba>& cols, double t, int x, int y) {
    if (cols.size() == 1) return cols[0];
    t = std::clamp(t, 0.0, 1.0) * double(cols.size() - 1);
    // The cap keeps i + 1 in range at t = 1. With three colours, t = 0.6 becomes 1.2, so i = 1 and
    // 3 pixels in 16 take the last colour.
    int i = std::min(int(t), int(cols.size()) - 2);
    return (t - i) > bayer(x, y) ? cols[size_t(i) + 1] : cols[size_t(i)];
}

} // namespace atlas
