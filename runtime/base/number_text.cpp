// Number text computed exactly from a double's binary value: its exact decimal expansion, rounded
// as asked, and decimal text rounded once to the nearest double.
#include "base/number_text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "base/big_unsigned.h"
#include "base/compat.h"

namespace rt {
namespace {

// Enough significant digits for any double's exact value (at most 767). Reading keeps as many: a
// value halfway between two doubles has no more, so digits beyond only tell whether anything follows.
constexpr int kMaxDigits = 770;

// 0.d[0] d[1] ... d[n-1] times 10^point, with no leading or trailing zero digit (n == 0 for zero).
struct Decimal {
    char d[kMaxDigits + 1];
    int n = 0;
    int point = 0;
};

void strip_trailing_zeros(Decimal& x) {
    while (x.n > 0 && x.d[x.n - 1] == '0') --x.n;
}

// The exact decimal value of a finite a >= 0.
Decimal exact(double a) {
    Decimal x;
    const std::uint64_t bits = bit_cast<std::uint64_t>(a);
    const int field = int(bits >> 52 & 0x7FF);
    std::uint64_t m = bits & ((std::uint64_t(1) << 52) - 1);
    int e = -1074; // a = m * 2^e
    if (field) m |= std::uint64_t(1) << 52, e = field - 1075;
    if (!m) return x;
    const int zeros = std::countr_zero(m);
    m >>= zeros, e += zeros;
    // m * 2^e is (m * 5^-e) / 10^-e when e < 0: the same digits with the point moved.
    BigUnsigned b(m);
    if (e >= 0)
        b.shift_left(e);
    else
        b.multiply_pow5(-e);
    std::uint32_t chunk[BigUnsigned::kLimbs * 32 / 29 + 1]; // nine digits each, least significant first
    int chunks = 0;
    while (!b.is_zero()) chunk[chunks++] = b.divide(1000000000);
    for (int c = chunks - 1; c >= 0; --c) {
        char nine[9];
        std::uint32_t v = chunk[c];
        for (int k = 8; k >= 0; --k) nine[k] = char('0' + v % 10), v /= 10;
        int k = 0;
        if (c == chunks - 1)
            while (nine[k] == '0') ++k;
        for (; k < 9; ++k) x.d[x.n++] = nine[k];
    }
    x.point = x.n + (e < 0 ? e : 0);
    strip_trailing_zeros(x);
    return x;
}

// The first `keep` digits of x (keep >= 0) and one more in the last of them: the next number of
// that many digits above x (when x has more).
void round_up(Decimal& x, int keep) {
    int i = keep - 1;
    while (i >= 0 && x.d[i] == '9') --i;
    if (i < 0) {
        x.d[0] = '1', x.n = 1, ++x.point;
    } else {
        ++x.d[i], x.n = i + 1;
    }
}

// Keeps the first `keep` digits of x (none when keep <= 0), rounded to the nearest.
void round_to(Decimal& x, int keep, Ties ties) {
    if (keep >= x.n) return;
    if (keep < 0) {
        x.n = 0; // below a tenth of the place kept: nearer zero
        return;
    }
    const char next = x.d[keep];
    bool up = next > '5';
    if (next == '5')
        up = keep + 1 < x.n || ties == Ties::away || (keep > 0 && (x.d[keep - 1] - '0') % 2 == 1);
    if (up)
        round_up(x, keep);
    else
        x.n = keep, strip_trailing_zeros(x);
}

// v * 2^exponent as the nearest double, out of range when that is infinite or (v not being zero) 0.
Parsed to_double(const BigUnsigned& v, int exponent, double& out) {
    const double d = v.nearest_double(exponent);
    if (std::isinf(d) || (d == 0 && !v.is_zero())) return Parsed::OutOfRange;
    out = d;
    return Parsed::Ok;
}

// The double nearest |x| (one more digit 1 after its last when `sticky`: digits dropped that were
// not all zero).
Parsed to_double(const Decimal& x, bool sticky, double& out) {
    if (x.n == 0) {
        out = 0;
        return Parsed::Ok;
    }
    // Outside these the magnitude is certainly past the largest double or under half the smallest.
    if (x.point > 310 || x.point < -330) return Parsed::OutOfRange;
    BigUnsigned digits;
    for (int i = 0; i < x.n;) {
        std::uint32_t chunk = 0, scale = 1;
        for (int k = 0; k < 9 && i < x.n; ++k, ++i)
            chunk = chunk * 10 + std::uint32_t(x.d[i] - '0'), scale *= 10;
        digits.multiply(scale);
        digits.add(chunk);
    }
    int count = x.n;
    if (sticky) digits.multiply(10), digits.add(1), ++count;
    const int e10 = x.point - count; // |x| = digits * 10^e10
    if (e10 >= 0) {
        digits.multiply_pow5(e10);
        digits.shift_left(e10);
        return to_double(digits, 0, out);
    }
    // digits / 10^-e10 is (digits / 5^-e10) * 2^e10: 64 bits of the quotient by long division.
    BigUnsigned divisor(1);
    divisor.multiply_pow5(-e10);
    const int shift = 63 - digits.bit_length() + divisor.bit_length(); // puts the quotient in [2^62, 2^64)
    if (shift >= 0)
        digits.shift_left(shift);
    else
        divisor.shift_left(-shift);
    divisor.shift_left(63);
    std::uint64_t q = 0;
    for (int b = 63; b >= 0; --b) {
        if (compare(digits, divisor) >= 0) digits.subtract(divisor), q |= std::uint64_t(1) << b;
        divisor.shift_right_one();
    }
    // One more bit below the quotient's last says whether anything was left over.
    BigUnsigned rounded(q);
    rounded.shift_left(1);
    if (!digits.is_zero()) rounded.add(1);
    return to_double(rounded, e10 - shift - 1, out);
}

std::string non_finite(double v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    return v < 0 ? "-inf" : "inf";
}

// x written plainly with `decimals` digits after the point (no point for none).
void write_plain(const Decimal& x, int decimals, std::string& s) {
    if (x.n == 0 || x.point <= 0) s += '0';
    for (int i = 0; i < x.point; ++i) s += i < x.n ? x.d[i] : '0';
    if (decimals > 0) s += '.';
    for (int i = x.point; i < x.point + decimals; ++i) s += i >= 0 && i < x.n ? x.d[i] : '0';
}

// x as d.ddde+XX, its exponent in at least two digits.
void write_scientific(const Decimal& x, std::string& s) {
    s += x.d[0];
    if (x.n > 1) s += '.', s.append(x.d + 1, std::size_t(x.n - 1));
    const int e = x.point - 1;
    s += e < 0 ? "e-" : "e+";
    const int mag = e < 0 ? -e : e;
    if (mag >= 100) s += char('0' + mag / 100);
    s += char('0' + mag / 10 % 10), s += char('0' + mag % 10);
}

bool reads_back(const Decimal& x, double a) {
    double r = 0;
    return to_double(x, false, r) == Parsed::Ok && r == a;
}

} // namespace

std::string fixed_text(double v, int decimals, Ties ties) {
    if (!std::isfinite(v)) return non_finite(v);
    if (decimals < 0) decimals = 0;
    Decimal x = exact(std::fabs(v));
    round_to(x, x.point + decimals, ties);
    std::string s(std::signbit(v) ? "-" : "");
    write_plain(x, decimals, s);
    return s;
}

std::string general_text(double v, int precision) {
    if (!std::isfinite(v)) return non_finite(v);
    if (precision < 1) precision = 1;
    Decimal x = exact(std::fabs(v));
    std::string s(std::signbit(v) ? "-" : "");
    if (x.n == 0) return s + '0';
    round_to(x, precision, Ties::even);
    const int e = x.point - 1;
    if (e >= -4 && e < precision)
        write_plain(x, x.n > x.point ? x.n - x.point : 0, s);
    else
        write_scientific(x, s);
    return s;
}

std::string shortest_text(double v) {
    if (!std::isfinite(v)) return non_finite(v);
    const double a = std::fabs(v);
    const Decimal x = exact(a);
    std::string s(std::signbit(v) ? "-" : "");
    if (x.n == 0) return s + '0';
    // The fewest digits: at each length only the two neighbours of the exact value can read back,
    // and of two that both do, the nearer is the exact value rounded.
    Decimal best = x;
    for (int p = 1; p < x.n; ++p) {
        Decimal down = x, up = x, nearest = x;
        down.n = p;
        strip_trailing_zeros(down);
        round_up(up, p);
        round_to(nearest, p, Ties::even);
        const bool down_ok = reads_back(down, a), up_ok = reads_back(up, a);
        if (down_ok && up_ok)
            best = nearest;
        else if (down_ok)
            best = down;
        else if (up_ok)
            best = up;
        else
            continue;
        break;
    }
    const int e = best.point - 1;
    const int sci = best.n + (best.n > 1) + 2 + (e <= -100 || e >= 100 ? 3 : 2);
    const int plain = e >= 0 ? std::max(best.n, e + 1) + (best.n > e + 1) : 1 + 1 + -e - 1 + best.n;
    if (plain > sci) {
        write_scientific(best, s);
    } else if (best.n <= best.point) {
        write_plain(x, 0, s); // a whole number, in all its exact digits (as std::to_chars)
    } else {
        write_plain(best, best.n - best.point, s);
    }
    return s;
}

Parsed read_real(std::string_view s, double& out, bool plus_ok) {
    std::size_t i = 0;
    const bool negative = i < s.size() && s[i] == '-';
    if (negative || (plus_ok && i < s.size() && s[i] == '+')) ++i;
    auto digit = [&] { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
    Decimal x;
    bool sticky = false;
    long long point = 0;
    int seen = 0;
    auto take = [&](bool before_point) {
        const char c = s[i++];
        ++seen;
        if (x.n == 0 && c == '0') {
            point -= !before_point; // a leading zero after the point
            return;
        }
        point += before_point;
        if (x.n < kMaxDigits)
            x.d[x.n++] = c;
        else
            sticky |= c != '0';
    };
    while (digit()) take(true);
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (digit()) take(false);
    }
    if (!seen) return Parsed::NotANumber;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        const bool down = i < s.size() && s[i] == '-';
        if (down || (i < s.size() && s[i] == '+')) ++i;
        if (!digit()) return Parsed::NotANumber;
        long long e = 0;
        while (digit()) e = std::min(e * 10 + (s[i++] - '0'), 1000000000LL);
        point += down ? -e : e;
    }
    if (i != s.size()) return Parsed::NotANumber;
    strip_trailing_zeros(x);
    x.point = int(std::max(-1000000LL, std::min(point, 1000000LL)));
    double r = 0;
    const Parsed p = to_double(x, sticky, r);
    if (p == Parsed::Ok) out = negative ? -r : r;
    return p;
}

std::string exact_number(double v) { return std::isfinite(v) ? shortest_text(v) : "0"; }

std::string number_in_steps(double v, int steps_per_unit) {
    // A whole count of steps divided once is the double nearest the step itself (17 / 20.0 is 0.85,
    // where 17 * 0.05 is 0.8500000000000001).
    return exact_number(std::round(v * steps_per_unit) / steps_per_unit + 0.0);
}

bool read_number(const std::string& text, double& out) { return read_real(text, out) == Parsed::Ok; }

bool read_number_in(const std::string& text, double lo, double hi, double& out) {
    double d = 0;
    if (!read_number(text, d) || d < lo || d > hi) return false;
    out = d;
    return true;
}

} // namespace rt
