// The game's own sine, cosine, arc tangent, arc sine and hypotenuse, correctly rounded: each gives
// the double nearest the exact value (ties to even), which every platform can compute alike, so the
// state they reach has the same bits on every build whatever its C library. (Drawing and sound may
// keep the C library's.) What is not a number, or has none, gives the one quiet NaN.
#pragma once

namespace rt::rounded {

double sin(double x); // radians
double cos(double x);
void sincos(double x, double& s, double& c); // both at once, for less than twice one
double atan2(double y, double x);            // radians in [-pi, pi], with the C library's signed zeros
double asin(double x);                       // NaN outside [-1, 1]
double hypot(double x, double y);            // infinity when either is, even beside a NaN

} // namespace rt::rounded
