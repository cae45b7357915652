// Whole numbers from text for the command line and the input scripts: all digits, nothing else, and
// a number too large told apart from text that is no number at all.
#pragma once

#include <charconv>
#include <string>
#include <system_error>

namespace rt {

enum class Parsed { Ok, NotANumber, OutOfRange };

// Reads `s` (digits only, a leading '-' for signed types) into `out` when it lies in [lo, hi].
template <class T> Parsed parse_whole(const std::string& s, T& out, T lo, T hi) {
    if (s.empty() || s[0] == '+') return Parsed::NotANumber;
    T v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Digits that overflow still end where the digits end, so trailing junk is caught either way.
    if (ec == std::errc::invalid_argument || p != s.data() + s.size()) return Parsed::NotANumber;
    if (ec == std::errc::result_out_of_range || v < lo || v > hi) return Parsed::OutOfRange;
    out = v;
    return Parsed::Ok;
}

// Why `s` was refused, for a message: "`X` is out of range (LO to HI)" or "`X` is not a whole number
// (LO to HI)".
template <class T> std::string number_problem(Parsed why, const std::string& s, T lo, T hi) {
    return "`" + s + (why == Parsed::OutOfRange ? "` is out of range" : "` is not a whole number") + " (" +
           std::to_string(lo) + " to " + std::to_string(hi) + ")";
}

inline bool to_int(const std::string& s, long long& out, long long lo, long long hi) {
    return parse_whole(s, out, lo, hi) == Parsed::Ok;
}

} // namespace rt
