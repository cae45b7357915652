// Whole numbers from text for the command line and the input scripts: all digits, nothing else.
#pragma once

#include <charconv>
#include <string>

namespace rt {

inline bool to_int(const std::string& s, long long& out, long long lo, long long hi) {
    if (s.empty() || s.size() > 19) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= lo && out <= hi;
}

} // namespace rt
