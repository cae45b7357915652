// The slow path of the rounded maths: fixed-point numbers of hundreds of bits, an exact reduction by
// pi/2 of any double, series for the sine, cosine and arc tangent, and exact whole-number square
// roots for the hypotenuse. Each value is worked out again at twice the bits until an interval sure
// to hold it has the same nearest double at both ends.
#include "base/rounded_maths_slow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>

#include "base/big_unsigned.h"
#include "base/compat.h"

namespace rt::rounded::slow {
namespace {

// The precisions tried in turn, in bits after the point: the first settles all but a handful of
// arguments in billions (a double's hardest cases need some 120).
constexpr int kPrecisions[] = {192, 384, 768, 1536};
// A value here is known to within this many bits of units in its last place: every evaluation
// truncates in far fewer than 2^12 places.
constexpr int kSlackBits = 12;

// +-m / 2^bits, `bits` being the precision of the computation it belongs to.
struct Fixed {
    BigUnsigned m;
    bool neg = false;
};

// A double as +-mant * 2^exp, mant a whole number below 2^53.
struct Parts {
    std::uint64_t mant;
    int exp;
    bool neg;
};
Parts parts_of(double x) {
    const std::uint64_t b = bit_cast<std::uint64_t>(x);
    const int field = int(b >> 52 & 0x7FF);
    std::uint64_t m = b & ((std::uint64_t(1) << 52) - 1);
    if (field) m |= std::uint64_t(1) << 52;
    return {m, field ? field - 1075 : -1074, bool(b >> 63)};
}

BigUnsigned shifted(BigUnsigned v, int by) {
    if (by >= 0)
        v.shift_left(by);
    else
        v.shift_right(-by);
    return v;
}
BigUnsigned power_of_two(int k) { return shifted(BigUnsigned(1), k); }

Fixed from_double(double x, int bits) {
    const Parts p = parts_of(x);
    return {shifted(BigUnsigned(p.mant), p.exp + bits), p.neg};
}
Fixed one(int bits) { return {power_of_two(bits), false}; }
Fixed negated(Fixed a) {
    a.neg = !a.neg;
    return a;
}
Fixed add(Fixed a, const Fixed& b) {
    if (a.neg == b.neg) {
        a.m.add(b.m);
        return a;
    }
    if (compare(a.m, b.m) >= 0) {
        a.m.subtract(b.m);
        return a;
    }
    Fixed r = b;
    r.m.subtract(a.m);
    return r;
}
Fixed sub(const Fixed& a, const Fixed& b) { return add(a, negated(b)); }
Fixed mul(const Fixed& a, const Fixed& b, int bits) {
    Fixed r{a.m * b.m, a.neg != b.neg};
    r.m.shift_right(bits);
    return r;
}
Fixed div_small(Fixed a, std::uint32_t d) {
    a.m.divide(d);
    return a;
}
Fixed div(const Fixed& a, const Fixed& b, int bits) {
    Fixed r{shifted(a.m, bits), a.neg != b.neg};
    BigUnsigned rest;
    r.m.divide(b.m, rest);
    return r;
}
Fixed sqrt_of(const Fixed& a, int bits) {
    bool exact = false;
    return {shifted(a.m, bits).square_root(exact), false};
}

// atan(1/n) to `bits` bits, from its series.
BigUnsigned atan_of_inverse(std::uint32_t n, int bits) {
    BigUnsigned power = power_of_two(bits), plus, minus;
    power.divide(n);
    plus = power;
    for (std::uint32_t k = 1;; ++k) {
        power.divide(n * n);
        if (power.is_zero()) break;
        BigUnsigned term = power;
        term.divide(2 * k + 1);
        (k % 2 ? minus : plus).add(term);
    }
    plus.subtract(minus);
    return plus;
}

// pi and 2/pi to `bits` bits after the point, each kept at the finest asked for yet.
std::mutex constants_lock;
BigUnsigned pi_to(int bits) {
    static BigUnsigned known;
    static int known_bits = 0;
    std::lock_guard<std::mutex> hold(constants_lock);
    if (bits > known_bits) {
        // Machin: pi = 16 atan(1/5) - 4 atan(1/239), with guard bits for the series' truncations.
        const int guard = 20;
        BigUnsigned a = atan_of_inverse(5, bits + guard), b = atan_of_inverse(239, bits + guard);
        a.multiply(16);
        b.multiply(4);
        a.subtract(b);
        a.shift_right(guard);
        known = a, known_bits = bits;
    }
    return shifted(known, bits - known_bits);
}
BigUnsigned two_over_pi_to(int bits) {
    BigUnsigned pi = pi_to(bits + 8);
    BigUnsigned q = power_of_two(2 * bits + 9), rest; // 2^(bits + 1) / pi, in units of 2^-bits
    q.divide(pi, rest);
    return q;
}
Fixed pi_fixed(int bits) { return {pi_to(bits), false}; }
Fixed half_pi_fixed(int bits) { return {pi_to(bits - 1), false}; } // the same digits, one place on

// The double nearest +-v / 2^bits when v is known to within 2^kSlackBits units; false when that
// interval holds a rounding boundary.
bool round_fixed(const Fixed& v, int bits, double& out) {
    const BigUnsigned slack = power_of_two(kSlackBits);
    if (compare(v.m, slack) <= 0) return false;
    BigUnsigned lo = v.m, hi = v.m;
    lo.subtract(slack);
    hi.add(slack);
    const double a = lo.nearest_double(-bits), b = hi.nearest_double(-bits);
    if (a != b) return false;
    out = v.neg ? -a : a;
    return true;
}

// Runs eval(bits, value, its bits after the point) at each precision until its value rounds for
// certain.
template <class Eval> double until_rounded(Eval eval) {
    Fixed v;
    int at = 0;
    double out = 0;
    for (int bits : kPrecisions) {
        eval(bits, v, at);
        if (round_fixed(v, at, out)) return out;
    }
    const double d = v.m.nearest_double(-at); // beyond any known hard case: the nearest anyway
    return v.neg ? -d : d;
}

// x (>= 0) as r + q pi/2 with |r| <= pi/4, r to `bits` bits and q taken mod 4: exact for any double,
// from as many bits of 2/pi as x's size needs.
struct Reduced {
    Fixed r;
    int q;
};
Reduced reduce(double x, int bits) {
    if (x <= 0.78) return {from_double(x, bits), 0};
    const Parts p = parts_of(x);
    const int work = bits + 8;
    // Enough bits of 2/pi that its error, times x, stays 64 bits under the work's last place.
    const int t_bits = std::max(0, p.exp + 53) + work + 64;
    const BigUnsigned product = BigUnsigned(p.mant) * two_over_pi_to(t_bits); // x 2/pi, t - exp bits on
    const BigUnsigned v = shifted(product, work - (t_bits - p.exp));          // x 2/pi at `work` bits
    int q = int(v.bit(work)) | int(v.bit(work + 1)) << 1;
    BigUnsigned whole = shifted(shifted(v, -work), work);
    Fixed f{v, false};
    f.m.subtract(whole); // the part after the point, in [0, 1)
    if (f.m.bit(work - 1)) {
        // Nearer the next whole quarter turn: count it, and measure back from it.
        BigUnsigned back = power_of_two(work);
        back.subtract(f.m);
        f = {back, true};
        q = (q + 1) & 3;
    }
    Fixed r = mul(f, half_pi_fixed(work), work);
    r.m.shift_right(work - bits);
    return {r, q};
}

// sin r and cos r for |r| <= pi/4, from their series.
Fixed sin_series(const Fixed& r, int bits) {
    const Fixed r2 = mul(r, r, bits);
    Fixed term = r, sum = r;
    for (std::uint32_t n = 1; !term.m.is_zero(); ++n) {
        term = negated(div_small(mul(term, r2, bits), (2 * n) * (2 * n + 1)));
        sum = add(sum, term);
    }
    return sum;
}
Fixed cos_series(const Fixed& r, int bits) {
    const Fixed r2 = mul(r, r, bits);
    Fixed term = one(bits), sum = term;
    for (std::uint32_t n = 1; !term.m.is_zero(); ++n) {
        term = negated(div_small(mul(term, r2, bits), (2 * n - 1) * (2 * n)));
        sum = add(sum, term);
    }
    return sum;
}
// atan z for 0 <= z <= 2^-8, from its series.
Fixed atan_series(const Fixed& z, int bits) {
    const Fixed z2 = mul(z, z, bits);
    Fixed power = z, sum = z;
    for (std::uint32_t k = 1;; ++k) {
        power = mul(power, z2, bits);
        if (power.m.is_zero()) break;
        const Fixed term = div_small(power, 2 * k + 1);
        sum = k % 2 ? sub(sum, term) : add(sum, term);
    }
    return sum;
}

// atan z for 0 < z <= 1, z being Z / 2^zbits; the result has `at` bits after the point.
Fixed atan_of(const BigUnsigned& Z, int zbits, int bits, int& at) {
    const int lg = Z.bit_length() - zbits - 1; // z lies in [2^lg, 2^(lg + 1))
    if (lg >= -8) {
        // Halved until under 2^-8: atan z = 2 atan(z / (1 + sqrt(1 + z^2))). Each halving doubles
        // the error so far, so the work carries 16 bits more than the result keeps.
        const int w = bits + 16;
        Fixed z{shifted(Z, w - zbits), false};
        const BigUnsigned limit = power_of_two(w - 8);
        int halvings = 0;
        while (compare(z.m, limit) > 0) {
            const Fixed root = sqrt_of(add(one(w), mul(z, z, w)), w);
            z = div(z, add(one(w), root), w);
            ++halvings;
        }
        Fixed a = atan_series(z, w);
        a.m.shift_left(halvings);
        a.m.shift_right(16);
        at = bits;
        return a;
    }
    // A small z: the series in z 2^s (in [1, 2)), each term 2^-2s of the one before, so a tiny z
    // keeps all its bits.
    const int s = -lg;
    const Fixed zs{shifted(Z, bits + s - zbits), false};
    const Fixed zs2 = mul(zs, zs, bits);
    Fixed power = zs, sum = zs;
    for (std::uint32_t k = 1;; ++k) {
        power = mul(power, zs2, bits);
        power.m.shift_right(2 * s);
        if (power.m.is_zero()) break;
        const Fixed term = div_small(power, 2 * k + 1);
        sum = k % 2 ? sub(sum, term) : add(sum, term);
    }
    at = bits + s;
    return sum;
}

// A value known to `bits` bits as the double-double nearest it.
dd::DD pair_of(const Fixed& v, int bits) {
    double hi = v.m.nearest_double(-bits);
    if (v.neg) hi = -hi;
    const Fixed rest = sub(v, from_double(hi, bits));
    double lo = rest.m.nearest_double(-bits);
    if (rest.neg) lo = -lo;
    return {hi, lo};
}
constexpr int kPairBits = 256;

} // namespace

double sin(double x) {
    return until_rounded([x](int bits, Fixed& v, int& at) {
        const Reduced red = reduce(std::fabs(x), bits);
        v = red.q & 1 ? cos_series(red.r, bits) : sin_series(red.r, bits);
        const bool below = (red.q & 2) != 0; // past half a turn the sine turns negative
        if (below != (x < 0)) v = negated(v);
        at = bits;
    });
}

double cos(double x) {
    return until_rounded([x](int bits, Fixed& v, int& at) {
        const Reduced red = reduce(std::fabs(x), bits);
        v = red.q & 1 ? sin_series(red.r, bits) : cos_series(red.r, bits);
        if (red.q == 1 || red.q == 2) v = negated(v);
        at = bits;
    });
}

double atan2(double y, double x) {
    // The angle of the smaller side over the larger, then turned into y and x's quadrant.
    const bool steep = std::fabs(y) > std::fabs(x);
    const Parts num = parts_of(steep ? x : y), den = parts_of(steep ? y : x);
    const int lengths = int(BigUnsigned(num.mant).bit_length()) - int(BigUnsigned(den.mant).bit_length());
    if (!steep && x > 0 && num.exp - den.exp + lengths < -600) {
        // atan z for z = y / x under 2^-600 lies below z by under 2^-1200 of it: it rounds as z does,
        // unless z is exactly a double or halfway between two, when it lies just below. z is a
        // fraction of 53-bit whole numbers, so short of that it is at least 2^-110 of itself from
        // either, far more than atan takes off.
        BigUnsigned z = shifted(BigUnsigned(num.mant), 128 - lengths), rest;
        z.divide(BigUnsigned(den.mant), rest);
        z.shift_left(1);
        if (rest.is_zero())
            z.subtract(BigUnsigned(1)); // just below
        else
            z.add(1); // just above
        const double d = z.nearest_double(num.exp - den.exp - (128 - lengths) - 1);
        return y < 0 ? -d : d;
    }
    return until_rounded([&](int bits, Fixed& v, int& at) {
        // z = num / den with bits + 64 bits of its own, as Z / 2^zbits.
        const int shift = bits + 64 - lengths;
        const int zbits = shift - (num.exp - den.exp);
        BigUnsigned z = shifted(BigUnsigned(num.mant), shift), rest;
        z.divide(BigUnsigned(den.mant), rest);
        v = atan_of(z, zbits, bits, at);
        if (steep) v = sub(half_pi_fixed(at), v);
        if (x < 0) v = sub(pi_fixed(at), v);
        v.neg = y < 0;
    });
}

double asin(double x) {
    return until_rounded([x](int bits, Fixed& v, int& at) {
        // asin x = atan(x / sqrt(1 - x^2)); x^2 is exact at these precisions (|x| >= 2^-26).
        const int w = bits + 64;
        const Fixed ax = from_double(std::fabs(x), w);
        const Fixed root = sqrt_of(sub(one(w), mul(ax, ax, w)), w);
        if (compare(ax.m, root.m) <= 0) {
            v = atan_of(div(ax, root, w).m, w, bits, at);
        } else {
            v = atan_of(div(root, ax, w).m, w, bits, at);
            v = sub(half_pi_fixed(at), v);
        }
        v.neg = x < 0;
    });
}

double hypot(double x, double y) {
    // Exactly: x^2 + y^2 as a whole number times a power of four, its root rounded down with one more
    // bit saying whether anything was left over.
    const Parts a = parts_of(std::fabs(x)), b = parts_of(std::fabs(y));
    if (std::abs(a.exp - b.exp) > 200) return std::max(std::fabs(x), std::fabs(y));
    const int low = std::min(a.exp, b.exp);
    BigUnsigned sum = BigUnsigned(a.mant) * BigUnsigned(a.mant);
    sum.shift_left(2 * (a.exp - low));
    BigUnsigned other = BigUnsigned(b.mant) * BigUnsigned(b.mant);
    other.shift_left(2 * (b.exp - low));
    sum.add(other);
    const int j = std::max(0, 67 - sum.bit_length() / 2); // a root of at least 66 bits
    sum.shift_left(2 * j);
    bool exact = false;
    BigUnsigned root = sum.square_root(exact);
    root.shift_left(1);
    if (!exact) root.add(1);
    return root.nearest_double(low - j - 1);
}

dd::DD sin_pair(double x) {
    const Reduced red = reduce(x, kPairBits);
    return pair_of(red.q ? cos_series(red.r, kPairBits) : sin_series(red.r, kPairBits), kPairBits);
}
dd::DD cos_pair(double x) {
    const Reduced red = reduce(x, kPairBits);
    return pair_of(red.q ? negated(sin_series(red.r, kPairBits)) : cos_series(red.r, kPairBits), kPairBits);
}
dd::DD atan_pair(double x) {
    if (x == 0) return {0, 0};
    int at = 0;
    const Fixed a = atan_of(from_double(x, kPairBits + 64).m, kPairBits + 64, kPairBits, at);
    return pair_of(a, at);
}
dd::DD pi_pair() { return pair_of(pi_fixed(kPairBits), kPairBits); }

} // namespace rt::rounded::slow
