// The rounded maths' fast path: the value in double-double arithmetic to within about 2^-66 of
// itself, rounded when no rounding boundary lies that near; otherwise the slow path decides. Only
// plain double adds, multiplies, divides and square roots, all of them rounded by IEEE 754 alike on
// every machine (the build never contracts them into fused multiply-adds).
#include "base/rounded_maths.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "base/compat.h"
#include "base/double_double.h"
#include "base/rounded_maths_slow.h"
#include "base/rounded_maths_tables.h"

namespace rt::rounded {
namespace {

using dd::DD;

constexpr DD kPi{0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
constexpr DD kHalfPi{0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
// pi/2 in three pieces of 33 bits and the rest: k times each of the first three is exact for |k| < 2^20.
constexpr double kHalfPi1 = 0x1.921fb544p+0, kHalfPi2 = 0x1.0b4611a6p-34, kHalfPi3 = 0x1.3198a2ep-69,
                 kHalfPi4 = 0x1.b839a252049c1p-104;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// The fast path's reach for the sine and cosine: beyond it the slow path reduces exactly.
constexpr double kFastTrigLimit = 0x1p20;
// How far the fast path's values may be from the exact one, relative to them (with a margin over
// the error worked out for each), and an absolute floor for what the reduction by pi/2 may leave.
constexpr double kTrigError = 0x1.1p-66, kTrigFloor = 0x1p-124;
constexpr double kAtanError = 0x1.1p-66;
constexpr double kHypotError = 0x1p-98;

// The double nearest v when v is known to within err (err well above the rounding of v.lo + err):
// the ends of that interval must round alike.
bool settled(DD v, double err, double& out) {
    const double up = v.hi + (v.lo + err), down = v.hi + (v.lo - err);
    if (up != down) return false;
    out = up;
    return true;
}

// The exponent of |x| (x finite and not zero): |x| lies in [2^e, 2^(e + 1)).
int exponent_of(double x) {
    const std::uint64_t b = bit_cast<std::uint64_t>(x) & ~(std::uint64_t(1) << 63);
    const int field = int(b >> 52);
    if (field) return field - 1023;
    return -1011 - std::countl_zero(b); // subnormal: 52 - leading zeros of the 52-bit fraction
}

// 2^k as a double, for k in [-1022, 1023].
double two_to(int k) { return bit_cast<double>(std::uint64_t(k + 1023) << 52); }
// x * 2^k, exact while every step stays a normal double (the last may overflow, to infinity).
double scaled(double x, int k) {
    for (; k > 1000; k -= 1000) x *= two_to(1000);
    for (; k < -1000; k += 1000) x *= two_to(-1000);
    return x * two_to(k);
}

// x (|x| < 2^20) as r + q pi/2, r a double-double within pi/4 (and a hair) of zero.
DD reduce(double x, int& q) {
    if (std::fabs(x) <= 0x1.921fb54442d18p-1) {
        q = 0;
        return {x, 0};
    }
    const double k = std::floor(x * kTwoOverPi + 0.5);
    q = int(static_cast<long long>(k) & 3);
    const double t = x - k * kHalfPi1; // exact: see kHalfPi1
    DD r = dd::two_sum(t, -k * kHalfPi2);
    r = dd::add(r, -k * kHalfPi3);
    return dd::add(r, -k * kHalfPi4);
}

// sin r and cos r for |r| <= pi/4 and a hair: r = i/128 + t with |t| <= 1/256, the table giving sin
// and cos of i/128, short series those of t.
void sin_cos(DD r, DD& s, DD& c) {
    const bool negative = r.hi < 0;
    if (negative) r = dd::neg(r);
    const int i = int(r.hi * 128 + 0.5);
    const tables::SinCos& at = tables::kSinCos[i];
    const DD t = dd::two_sum(r.hi - i / 128.0, r.lo); // r.hi - i/128 is exact (Sterbenz)
    const double t2 = t.hi * t.hi;
    // sin t = t + st, st = t^3 (-1/6 + t^2/120 - t^4/5040 + t^6/362880): under 2^-18 of t, good to
    // 2^-51 of itself. cos t = 1 + ct, ct = -t^2/2 + t^4 (1/24 - t^2/720 + t^4/40320): under 2^-17,
    // good to 2^-52 of itself.
    const double st = t.hi * t2 * (-1.0 / 6 + t2 * (1.0 / 120 + t2 * (-1.0 / 5040 + t2 * (1.0 / 362880))));
    const double ct = -0.5 * t2 + t2 * t2 * (1.0 / 24 + t2 * (-1.0 / 720 + t2 * (1.0 / 40320)));
    // With S, C the table's sin and cos of i/128:
    //   sin(i/128 + t) = S + C t + (S ct + C st),  cos(i/128 + t) = C - S t + (C ct - S st),
    // C t and S t exact to double-double, the small rest in double: good to 2^-68 of the result
    // (which is at least half of S, or C). Neither sum nearly cancels.
    const DD ctp = dd::two_prod(at.cos.hi, t.hi), stp = dd::two_prod(at.sin.hi, t.hi);
    const double s_rest = at.cos.hi * t.lo + at.cos.lo * t.hi + at.sin.hi * ct + at.cos.hi * st;
    const double c_rest = at.cos.hi * ct - at.sin.hi * t.lo - at.sin.lo * t.hi - at.sin.hi * st;
    s = dd::add(dd::add_fast(at.sin, ctp), s_rest);
    c = dd::add(dd::add_fast(at.cos, dd::neg(stp)), c_rest);
    if (negative) s = dd::neg(s);
}

// atan(y / x) for y, x >= 0 (not both 0, their ratio within 2^+-900), in [0, pi/2].
DD atan_of(DD y, DD x) {
    // Of the smaller over the larger; then y / x = c + (the rest) for c = i/128, and
    // atan(y / x) = atan c + atan u, u = (y - c x) / (x + c y), |u| <= 2^-8 (the difference good to
    // 2^-98 of u however much it cancels).
    const bool steep = y.hi > x.hi;
    if (steep) std::swap(x, y);
    const int i = int(y.hi / x.hi * 128 + 0.5);
    const double c = i / 128.0;
    const DD u =
        i == 0 ? dd::div(y, x) : dd::div(dd::add(y, dd::neg(dd::mul(x, c))), dd::add_fast(x, dd::mul(y, c)));
    // atan u = u + u^3 (-1/3 + u^2/5 - u^4/7 + u^6/9 - u^8/11), the tail good to 2^-51 of itself.
    const double u2 = u.hi * u.hi;
    const double tail =
        u.hi * u2 * (-1.0 / 3 + u2 * (1.0 / 5 + u2 * (-1.0 / 7 + u2 * (1.0 / 9 + u2 * (-1.0 / 11)))));
    // atan c is at least twice |atan u| (or 0), and pi/2 twice atan z: no sum here nearly cancels.
    DD a = dd::add_fast(tables::kAtan[i], dd::add(u, tail));
    if (steep) a = dd::add_fast(kHalfPi, dd::neg(a));
    return a;
}

// The double-double square root of s (s.hi > 0), good to about 2^-104.
DD sqrt_of(DD s) {
    const double h = std::sqrt(s.hi);
    const DD left = dd::add(s, dd::neg(dd::two_prod(h, h)));
    return dd::quick_two_sum(h, (left.hi + left.lo) / (2 * h));
}

// One NaN for every NaN result: how a NaN's bits pass through arithmetic differs between machines.
double quiet_nan() { return std::numeric_limits<double>::quiet_NaN(); }

} // namespace

double sin(double x) {
    if (!std::isfinite(x)) return quiet_nan();
    // |x| < 2^-26: x - x^3/6 lies within a quarter of a unit of x in its last place.
    if (std::fabs(x) < 0x1p-26) return x;
    if (std::fabs(x) < kFastTrigLimit) {
        int q = 0;
        DD s, c;
        sin_cos(reduce(x, q), s, c);
        DD v = q & 1 ? c : s;
        if (q & 2) v = dd::neg(v);
        double out = 0;
        if (settled(v, kTrigError * std::fabs(v.hi) + kTrigFloor, out)) return out;
    }
    return slow::sin(x);
}

void sincos(double x, double& s, double& c) {
    if (!std::isfinite(x) || std::fabs(x) < 0x1p-26 || std::fabs(x) >= kFastTrigLimit) {
        s = sin(x), c = cos(x);
        return;
    }
    int q = 0;
    DD sv, cv;
    sin_cos(reduce(x, q), sv, cv);
    if (q & 1) std::swap(sv, cv), cv = dd::neg(cv); // a quarter turn on: (s, c) becomes (c, -s)
    if (q & 2) sv = dd::neg(sv), cv = dd::neg(cv);
    if (!settled(sv, kTrigError * std::fabs(sv.hi) + kTrigFloor, s)) s = slow::sin(x);
    if (!settled(cv, kTrigError * std::fabs(cv.hi) + kTrigFloor, c)) c = slow::cos(x);
}

double cos(double x) {
    if (!std::isfinite(x)) return quiet_nan();
    // |x| < 2^-27: 1 - x^2/2 lies within a quarter of a unit of 1 in its last place.
    if (std::fabs(x) < 0x1p-27) return 1;
    if (std::fabs(x) < kFastTrigLimit) {
        int q = 0;
        DD s, c;
        sin_cos(reduce(x, q), s, c);
        DD v = q & 1 ? s : c;
        if (q == 1 || q == 2) v = dd::neg(v);
        double out = 0;
        if (settled(v, kTrigError * std::fabs(v.hi) + kTrigFloor, out)) return out;
    }
    return slow::cos(x);
}

double atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return quiet_nan();
    const bool left = std::signbit(x);
    if (y == 0) return left ? std::copysign(kPi.hi, y) : y;
    if (x == 0) return std::copysign(kHalfPi.hi, y);
    if (std::isinf(x)) {
        if (std::isinf(y)) return std::copysign(left ? 0x1.2d97c7f3321d2p+1 : 0x1.921fb54442d18p-1, y);
        return left ? std::copysign(kPi.hi, y) : std::copysign(0.0, y);
    }
    if (std::isinf(y)) return std::copysign(kHalfPi.hi, y);
    const int ey = exponent_of(y), ex = exponent_of(x);
    // One side under 2^-900 of the other: the angle is pi/2 or pi (or 0) give or take far less
    // than their distance from a rounding boundary, except for a tiny angle, which the slow path
    // settles exactly.
    if (ey - ex > 900) return std::copysign(kHalfPi.hi, y);
    if (ey - ex < -900 && left) return std::copysign(kPi.hi, y);
    if (ey - ex >= -900) {
        // Both scaled alike to about 1, which leaves their ratio as it was.
        const int up = -std::max(ey, ex);
        DD a = atan_of({scaled(std::fabs(y), up), 0}, {scaled(std::fabs(x), up), 0});
        if (left) a = dd::add_fast(kPi, dd::neg(a));
        if (y < 0) a = dd::neg(a);
        double out = 0;
        if (settled(a, kAtanError * std::fabs(a.hi), out)) return out;
    }
    return slow::atan2(y, x);
}

double asin(double x) {
    if (std::isnan(x)) return quiet_nan();
    const double ax = std::fabs(x);
    if (ax > 1) return quiet_nan();
    if (ax == 1) return std::copysign(kHalfPi.hi, x);
    // |x| < 2^-26: x + x^3/6 lies within a quarter of a unit of x in its last place.
    if (ax < 0x1p-26) return x;
    // asin x = atan(|x| / sqrt(1 - x^2)), 1 - x^2 exact in double-double: as (1 - |x|)(1 + |x|)
    // from a half on, where 1 - |x| is exact.
    const DD rest =
        ax < 0.5 ? dd::add(DD{1, 0}, dd::neg(dd::two_prod(ax, ax))) : dd::mul(dd::two_sum(1, ax), 1 - ax);
    DD a = atan_of({ax, 0}, sqrt_of(rest));
    if (x < 0) a = dd::neg(a);
    double out = 0;
    if (settled(a, kAtanError * std::fabs(a.hi), out)) return out;
    return slow::asin(x);
}

double hypot(double x, double y) {
    if (std::isinf(x) || std::isinf(y)) return std::numeric_limits<double>::infinity();
    if (std::isnan(x) || std::isnan(y)) return quiet_nan();
    double a = std::fabs(x), b = std::fabs(y);
    if (a < b) std::swap(a, b);
    if (b == 0) return a;
    const int ea = exponent_of(a), eb = exponent_of(b);
    // b under 2^-60 of a adds under 2^-120 of it: a is the nearest.
    if (ea - eb > 60) return a;
    if (ea > -960) {
        // Scaled to [1, 2) (b stays far above the subnormals), summed exactly, rooted in double-double.
        const double as = scaled(a, -ea), bs = scaled(b, -ea);
        const DD root = sqrt_of(dd::add(dd::two_prod(as, as), dd::two_prod(bs, bs)));
        double out = 0;
        if (settled(root, kHypotError * root.hi, out)) {
            // Back up by 2^ea, exact unless it overflows, as the exact value then does too.
            return scaled(out, ea);
        }
    }
    return slow::hypot(a, b);
}

} // namespace rt::rounded
