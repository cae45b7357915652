// Reals as text and back, for the files the game writes and reads again (recordings, the player's
// files): every real is written here, so one place decides how numbers look on disk.
#pragma once

#include <string>

namespace rt {

// The shortest text that reads back as exactly the same value.
std::string exact_number(double v);
// `v` rounded to the nearest step of 1/`steps_per_unit` (20: steps of 0.05, so 0.85 and never
// 0.8500000000000001), as exact_number writes it.
std::string number_in_steps(double v, int steps_per_unit);
// A whole text as a number (nothing else on it, finite); false otherwise.
bool read_number(const std::string& text, double& out);
// The same, and only a number from `lo` to `hi`; `out` is left alone otherwise.
bool read_number_in(const std::string& text, double lo, double hi, double& out);

} // namespace rt
