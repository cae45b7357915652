// Readable ctest names for rows of a parametrised table: the row's own values made into a gtest
// name (letters, digits and underscores only), after its place in the table so names stay unique.
#pragma once

#include <cstddef>
#include <sstream>
#include <string>

// 0.125 -> "0p125", -3 -> "m3", "  -0.00" -> "m0p00".
inline std::string name_part(const std::string& s) {
    std::string out;
    for (char c : s) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            out += c;
        else if (c == '.')
            out += 'p';
        else if (c == '-')
            out += 'm';
        else if (c != ' ' && c != '+')
            out += '_';
    }
    return out;
}

inline std::string name_part(double v) {
    std::ostringstream s;
    s << v;
    return name_part(s.str());
}

// A colour or bit pattern as "x" and six or more hex digits: 0xFF00FF -> "xFF00FF".
inline std::string hex_part(unsigned long long v) {
    std::ostringstream s;
    s << 'x' << std::uppercase << std::hex;
    s.width(6);
    s.fill('0');
    s << v;
    return s.str();
}

// "<index>_<a>_<b>..." for the values given.
template <class... Parts> std::string case_name(std::size_t index, const Parts&... parts) {
    std::string name = std::to_string(index);
    // Appended piecewise: GCC 12 at -O3 warns falsely on "_" + text.
    ((name += '_', name += name_part(parts)), ...);
    return name;
}
