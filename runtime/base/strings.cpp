// Number-to-text as the game prints money, days and volumes: fixed decimals rounded half away from
// zero from the exact binary value of the number.
#include "base/strings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace rt {

namespace {

// Enough fractional digits to print any double exactly (the smallest needs 1074).
constexpr int kExactDigits = 1080;

std::string non_finite(double v) {
    if (std::isnan(v)) return "nan";
    return v < 0 ? "-inf" : "inf";
}

// How many decimals the exact value of v has: a double m * 2^-k (m odd) has exactly k of them, so
// whole numbers need none and 0.75 needs two.
int fraction_digits(double v) {
    if (v == 0 || !std::isfinite(v)) return 0;
    int exp = 0;
    const double m = std::frexp(std::fabs(v), &exp); // |v| = m * 2^exp, m in [0.5, 1)
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(m, 53));
    const int lowest = exp - 53 + std::countr_zero(mantissa);
    return lowest >= 0 ? 0 : -lowest;
}

// |v| with exactly `dec` decimals. The exact decimal expansion is printed first and then rounded by
// hand, because printf rounds exact ties (0.125) to even and the runtime rounds them away from zero.
std::string fixed_abs(double v, int dec) {
    static std::array<char, 1500> buf;
    int digits = std::max(dec + 1, std::min(fraction_digits(v), kExactDigits));
    // The exact expansion, as printf would give it, several times faster.
    auto [end, ec] =
        std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(v), std::chars_format::fixed, digits);
    std::string s(buf.data(), ec == std::errc() ? end : buf.data());
    if (s.find('.') == std::string::npos) s += '.';
    const std::size_t point = s.find('.');
    const std::size_t cut = point + 1 + static_cast<std::size_t>(dec);
    const bool up = s[cut] >= '5';
    s.resize(dec == 0 ? point : cut);
    if (up) {
        std::size_t i = s.size();
        while (i > 0) {
            --i;
            if (s[i] == '.') continue;
            if (s[i] != '9') {
                ++s[i];
                break;
            }
            s[i] = '0';
            if (i == 0) s.insert(s.begin(), '1');
        }
    }
    return s;
}

// A negative number keeps its sign even when it rounds to zero ("-0.00"); -0 itself has none. The sign
// is appended to, not prepended: GCC 12 at -O3 warns falsely of an overlapping copy in the prepend.
std::string fixed(double v, int dec) {
    std::string s(v < 0 ? "-" : "");
    s += fixed_abs(v, dec);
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
    if (dec > kExactDigits - 1) dec = kExactDigits - 1;
    std::string s = std::isfinite(v) ? fixed(v, dec) : non_finite(v);
    const std::size_t point = s.find('.');
    const std::size_t before = point == std::string::npos ? s.size() : point;
    if (total > 0 && before < static_cast<std::size_t>(total))
        s.insert(0, static_cast<std::size_t>(total) - before, ' ');
    return s;
}

} // namespace rt
