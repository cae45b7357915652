// The contrast of two sRGB colours as the accessibility guidelines measure it: from 1 (none) to 21
// (black on white), for tests of what must read on the farm's ground.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// Relative luminance of an sRGB pixel (R, G, B bytes).
inline double luminance(const std::uint8_t* p) {
    double sum = 0;
    const double weight[3] = {0.2126, 0.7152, 0.0722};
    for (int c = 0; c < 3; ++c) {
        double v = p[c] / 255.0;
        v = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        sum += weight[c] * v;
    }
    return sum;
}

inline double contrast(const std::uint8_t* a, const std::uint8_t* b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
