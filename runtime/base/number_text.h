// Reals as text and back, digit for digit the same on every build: the shortest text that reads
// back exactly, a fixed number of decimals, a number of significant digits, and reading decimal
// text, all computed exactly here rather than by each platform's C or C++ library. The files the
// game writes and reads again (recordings, the player's files) write every real through here, so
// one place decides how numbers look on disk.
#pragma once

#include <string>
#include <string_view>

#include "base/parse_number.h"

namespace rt {

// How a value exactly halfway between two results rounds: to the even last digit (as printf does),
// or away from zero (as the game's own number text does).
enum class Ties { even, away };

// The fewest significant digits that read back as exactly `v`, the nearest such (ties to an even
// digit), written as std::to_chars(v) writes them: plainly ("0.25", "100", a whole number above
// 2^53 in all its exact digits) or with an exponent ("1e+23", "5e-324"), whichever is shorter,
// plainly when they tie. "inf", "-inf" and "nan" for the rest.
std::string shortest_text(double v);
// `v` with exactly `decimals` digits after the point (none and no point for 0), as printf's "%.*f":
// "-0.00" for a small negative number or -0.
std::string fixed_text(double v, int decimals, Ties ties = Ties::even);
// `v` to `precision` significant digits without trailing zeros, as printf's "%.*g".
std::string general_text(double v, int precision);

// Reads all of `s` as a decimal number: an optional '-' (and '+' when `plus_ok`), digits with an
// optional point, and an optional exponent ("1e-3", ".5", "5."), correctly rounded to the nearest
// double (ties to even). A number whose magnitude rounds to infinity or, not being zero, to zero is
// OutOfRange; anything else that is not all such a number (hexadecimal, "inf", "nan", spaces) is
// NotANumber. `out` is only written when the result is Ok.
Parsed read_real(std::string_view s, double& out, bool plus_ok = false);

// The shortest text that reads back as exactly the same value ("0" for what is not finite).
std::string exact_number(double v);
// `v` rounded to the nearest step of 1/`steps_per_unit` (20: steps of 0.05, so 0.85 and never
// 0.8500000000000001), as exact_number writes it.
std::string number_in_steps(double v, int steps_per_unit);
// A whole text as a number (nothing else on it, finite); false otherwise.
bool read_number(const std::string& text, double& out);
// The same, and only a number from `lo` to `hi`; `out` is left alone otherwise.
bool read_number_in(const std::string& text, double lo, double hi, double& out);

} // namespace rt
