// Number text through the standard library's shortest round-trip conversions.
#include "base/number_text.h"

#include <charconv>
#include <cmath>

namespace rt {

std::string exact_number(double v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

std::string number_in_steps(double v, int steps_per_unit) {
    // A whole count of steps divided once is the double nearest the step itself (17 / 20.0 is 0.85,
    // where 17 * 0.05 is 0.8500000000000001).
    return exact_number(std::round(v * steps_per_unit) / steps_per_unit + 0.0);
}

bool read_number(const std::string& text, double& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

bool read_number_in(const std::string& text, double lo, double hi, double& out) {
    double d = 0;
    if (!read_number(text, d) || d < lo || d > hi) return false;
    out = d;
    return true;
}

} // namespace rt
