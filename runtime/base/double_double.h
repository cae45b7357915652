// Numbers carried as the unevaluated sum of two doubles (about 106 bits), in plain IEEE double
// arithmetic: every step is an ordinary rounded add or multiply, so every build computes the same
// bits. Nothing here may be contracted into fused multiply-adds (the build passes -ffp-contract=off)
// or carried in wider registers.
#pragma once

#include <cfloat>

#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "doubles must be evaluated as doubles (no x87 excess precision): build for SSE2 or wider"
#endif
#ifdef __FAST_MATH__
#error "the game's maths needs IEEE arithmetic: build without -ffast-math"
#endif

namespace rt::dd {

struct DD {
    double hi = 0, lo = 0;
};

// a + b exactly, as a sum and its rounding error.
inline DD two_sum(double a, double b) {
    const double s = a + b, bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}
// The same for |a| >= |b| (or a == 0).
inline DD quick_two_sum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}
// a * b exactly (Dekker's split; |a|, |b| below 2^995 and the product's error above the subnormals).
inline DD two_prod(double a, double b) {
    constexpr double kSplit = 134217729.0; // 2^27 + 1
    const double p = a * b;
    const double ca = kSplit * a, ah = ca - (ca - a), al = a - ah;
    const double cb = kSplit * b, bh = cb - (cb - b), bl = b - bh;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

// Both parts added exactly before renormalising, so the sum stays good to about 2^-104 of the larger
// operand even when the two nearly cancel.
inline DD add(DD a, DD b) {
    DD s = two_sum(a.hi, b.hi);
    const DD t = two_sum(a.lo, b.lo);
    s = quick_two_sum(s.hi, s.lo + t.hi);
    return quick_two_sum(s.hi, s.lo + t.lo);
}
// The quicker sum, good to about 2^-104 of |a| + |b|: for terms that do not nearly cancel.
inline DD add_fast(DD a, DD b) {
    const DD s = two_sum(a.hi, b.hi);
    return quick_two_sum(s.hi, s.lo + a.lo + b.lo);
}
inline DD add(DD a, double b) {
    const DD s = two_sum(a.hi, b);
    return quick_two_sum(s.hi, s.lo + a.lo);
}
inline DD neg(DD a) { return {-a.hi, -a.lo}; }
inline DD mul(DD a, DD b) {
    const DD p = two_prod(a.hi, b.hi);
    return quick_two_sum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}
inline DD mul(DD a, double b) {
    const DD p = two_prod(a.hi, b);
    return quick_two_sum(p.hi, p.lo + a.lo * b);
}
inline DD div(DD a, DD b) {
    const double q = a.hi / b.hi;
    const DD r = add(a, neg(mul(b, q))); // what q leaves over, nearly exact
    return quick_two_sum(q, (r.hi + r.lo) / b.hi);
}

} // namespace rt::dd
