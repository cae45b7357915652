// Number-to-text conversions exactly as the runtime formats them.
#pragma once

#include <string>

namespace rt {

// Integers print without decimals, anything else with exactly two (half away from zero).
std::string string(double v);
inline std::string string(const std::string& s) { return s; }
inline std::string string(const char* s) { return s; }
// Rounds to `dec` decimals, then pads the part before the point with spaces to `total` chars.
std::string string_format(double v, int total, int dec);

} // namespace rt
