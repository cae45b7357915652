// Number-to-text as the game prints money, days and volumes: fixed decimals rounded half away from
// zero from the exact binary value of the number.
#include "base/strings.h"

#include <cmath>

#include "base/number_text.h"

namespace rt {

namespace {

// The most decimals asked for that are printed as asked (a double has at most 1074).
constexpr int kMaxDecimals = 1079;

std::string non_finite(double v) {
    if (std::isnan(v)) return "nan";
    return v < 0 ? "-inf" : "inf";
}

// A negative number keeps its sign even when it rounds to zero ("-0.00"); -0 itself has none. The sign
// is appended to, not prepended: GCC 12 at -O3 warns falsely of an overlapping copy in the prepend.
std::string fixed(double v, int dec) {
    std::string s(v < 0 ? "-" : "");
    // Ties round away from zero from the exact binary value, as the runtime rounds them (printf
    // rounds 0.125 to even).
    s += fixed_text(std::fabs(v), dec, Ties::away);
    return s;
}

} // namespace

// "Integer" is decided from the exact value (no fractional part at all), not within the engine's
// comparison tolerance: 2.9999999999999996 prints "3.00", as the runtime prints it.
std::string string(double v) {
    if (!std::isfinite(v)) return non_finite(v);
    if (v == std::trunc(v)) return fixed(v, 0);
    return fixed(v, 2);
}

std::string string_format(double v, int total, int dec) {
    if (dec < 0) dec = 0;
    if (dec > kMaxDecimals) dec = kMaxDecimals;
    std::string s = std::isfinite(v) ? fixed(v, dec) : non_finite(v);
    const std::size_t point = s.find('.');
    const std::size_t before = point == std::string::npos ? s.size() : point;
    if (total > 0 && before < static_cast<std::size_t>(total))
        s.insert(0, static_cast<std::size_t>(total) - before, ' ');
    return s;
}

} // namespace rt
