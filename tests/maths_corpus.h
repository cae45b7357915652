// Arguments for the game's own maths and number text, the same on every build (drawn from a fixed
// generator by whole-number steps only), and a digest of what each build computes from them: the
// tests hold the digests to the ones written here, and tests/cross/maths_digest.cpp prints them
// for a Windows or browser build to be compared with.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "base/number_text.h"
#include "base/rounded_maths.h"

namespace corpus {

constexpr double kPi = 3.14159265358979323846;

// splitmix64: a fixed sequence on every build.
struct Draw {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double unit() { return double(next() >> 11) * 0x1p-53; } // [0, 1)
    double bits() {
        double d;
        const std::uint64_t b = next();
        std::memcpy(&d, &b, sizeof d);
        return d;
    }
    // A power of two from 2^lo to 2^(lo + span - 1), made without any library call.
    double power(int lo, int span) {
        int e = lo + int(next() % std::uint64_t(span));
        double p = 1;
        for (; e > 0; --e) p *= 2;
        for (; e < 0; ++e) p *= 0.5;
        return p;
    }
};

// Arguments of every kind: any bits, the game's angles (a tenth of a degree apart, and any degree
// turned to radians), near multiples of pi/2, sides of a room's differences, sides far apart in
// size, near 1 for the arc sine, and small whole numbers.
inline void arguments(Draw& d, int i, double& a, double& b) {
    switch (i % 8) {
    case 0:
        a = d.bits(), b = d.bits();
        break;
    case 1:
        a = double(std::int64_t(d.next() % 3600)) * (kPi / 1800), b = d.unit() * 360 * (kPi / 180);
        break;
    case 2: {
        // k pi/2 rounded, moved by up to four units in its last place.
        const double k = double(std::int64_t(d.next() % 2000000) - 1000000);
        a = k * (kPi / 2);
        std::uint64_t bits;
        std::memcpy(&bits, &a, sizeof a);
        bits += d.next() % 9 - 4;
        std::memcpy(&a, &bits, sizeof a);
        b = a * 0x1p-40 * (d.unit() - 0.5);
        break;
    }
    case 3:
        a = (d.unit() * 960 - d.unit() * 960) + d.unit(), b = (d.unit() * 512 - d.unit() * 512) * d.unit();
        break;
    case 4:
        a = d.unit() * d.power(-1074, 2098), b = d.unit() * d.power(-1074, 2098);
        break;
    case 5:
        a = 1 - d.unit() * d.power(-53, 53), b = d.unit() * d.power(-60, 60);
        break;
    case 6:
        a = double(std::int64_t(d.next() % 2001) - 1000), b = double(std::int64_t(d.next() % 2001) - 1000);
        break;
    default:
        a = d.unit() * 2 - 1, b = d.unit() * 1e6;
        break;
    }
    if (d.next() & 1) a = -a;
    if (d.next() & 1) b = -b;
}

enum Kind { kSin, kCos, kAtan2, kAsin, kHypot, kText, kKinds };
inline const char* const kNames[kKinds] = {"sin", "cos", "atan2", "asin", "hypot", "text"};

inline double compute(Kind k, double a, double b) {
    switch (k) {
    case kSin:
        return rt::rounded::sin(a);
    case kCos:
        return rt::rounded::cos(a);
    case kAtan2:
        return rt::rounded::atan2(a, b);
    case kAsin:
        return rt::rounded::asin(a < -1 || a > 1 ? 1 / a : a);
    default:
        return rt::rounded::hypot(a, b);
    }
}

struct Digest {
    std::uint64_t h = 1469598103934665603ull;
    void add(const void* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
    }
};

// The digest of `count` results of one kind (for text: each argument's shortest, fixed and general
// text and the shortest read back).
inline std::uint64_t digest(Kind k, int count) {
    Draw d{0x6E6967687461ull + std::uint64_t(k)};
    Digest out;
    for (int i = 0; i < count; ++i) {
        double a = 0, b = 0;
        arguments(d, i, a, b);
        if (k == kText) {
            const int decimals = int(d.next() % 20), digits = int(d.next() % 20); // drawn in this order
            const std::string s =
                rt::shortest_text(a) + ' ' + rt::fixed_text(b, decimals) + ' ' + rt::general_text(a, digits);
            double back = 0;
            rt::read_real(rt::shortest_text(b), back);
            out.add(s.data(), s.size());
            out.add(&back, sizeof back);
        } else {
            const double r = compute(k, a, b);
            out.add(&r, sizeof r); // NaNs come out as the one quiet NaN
        }
    }
    return out.h;
}

} // namespace corpus
