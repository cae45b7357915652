// The rounded maths' slow path: the functions worked out in fixed point to hundreds of bits (more
// until the rounding is certain), for the few arguments whose double-double estimate lies too near
// a rounding boundary, and for the tables the fast path starts from.
#pragma once

#include "base/double_double.h"

namespace rt::rounded::slow {

// Correctly rounded, for finite arguments that are not the special cases the fast path settles
// itself (sin and asin of |x| < 2^-26, cos of |x| < 2^-27, zero or infinite atan2 arguments, |x| > 1
// for asin, a zero or infinite hypot argument).
double sin(double x);
double cos(double x);
double atan2(double y, double x);
double asin(double x);
double hypot(double x, double y);

// The value as a double-double good to far more than its 106 bits (for tables): sin(x), cos(x)
// and atan(x) of 0 <= x <= 1.
dd::DD sin_pair(double x);
dd::DD cos_pair(double x);
dd::DD atan_pair(double x);
dd::DD pi_pair();

} // namespace rt::rounded::slow
