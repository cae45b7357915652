// Exact unsigned arithmetic on 32-bit limbs, carried in 64 bits.
#include "base/big_unsigned.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "base/compat.h"

namespace rt {

// Zero keeps no limbs at all and the top limb in use is never zero; bit_length() and compare()
// count on this, so methods that may leave zero limbs on top trim them before they return. 2^32
// becomes the limbs 0, 1.
BigUnsigned::BigUnsigned(std::uint64_t v) {
    while (v) limb_[size_++] = std::uint32_t(v), v >>= 32;
}

// Only ever widens. The new limbs are cleared because limb_ starts out unwritten, and they stay as
// zeros on top until the caller fills or trims them.
void BigUnsigned::grow_to(int size) {
    // The number text bounds every value it makes (see kLimbs); more would be a fault in it.
    if (size > kLimbs) {
        std::fprintf(stderr, "nightacre: internal error: a number of more than %d bits\n", kLimbs * 32);
        std::abort();
    }
    while (size_ < size) limb_[size_++] = 0;
}

int BigUnsigned::bit_length() const {
    if (!size_) return 0;
    int n = 32 * (size_ - 1);
    for (std::uint32_t top = limb_[size_ - 1]; top; top >>= 1) ++n;
    return n;
}

bool BigUnsigned::any_below(int i) const {
    for (int k = 0; k < size_ && k * 32 < i; ++k) {
        const int bits = i - k * 32;
        // For i = 40 this takes all of limb 0 and the low 8 bits of limb 1. A full limb has its
        // own case because shifting a 32-bit value by 32 is undefined.
        const std::uint32_t mask = bits >= 32 ? ~0u : (1u << bits) - 1;
        if (limb_[k] & mask) return true;
    }
    return false;
}

std::uint64_t BigUnsigned::bits_from(int i) const {
    std::uint64_t v = 0;
    // Bits above the top limb read as 0, so a number shorter than i + 64 bits needs no special
    // case; `i` itself must not be negative.
    for (int b = 63; b >= 0; --b) v = v << 1 | std::uint64_t(bit(i + b));
    return v;
}

void BigUnsigned::multiply(std::uint32_t m) {
    std::uint64_t carry = 0;
    for (int k = 0; k < size_; ++k) {
        // Cannot overflow: (2^32 - 1)^2 plus a carry under 2^32 stays below 2^64.
        const std::uint64_t p = std::uint64_t(limb_[k]) * m + carry;
        limb_[k] = std::uint32_t(p), carry = p >> 32;
    }
    if (carry) grow_to(size_ + 1), limb_[size_ - 1] = std::uint32_t(carry);
    // Times zero, every limb is now 0 but still counted, so the size is dropped to the one form of
    // zero.
    if (m == 0) size_ = 0;
}

void BigUnsigned::add(std::uint32_t a) {
    std::uint64_t carry = a;
    for (int k = 0; k < size_ && carry; ++k) {
        const std::uint64_t s = limb_[k] + carry;
        limb_[k] = std::uint32_t(s), carry = s >> 32;
    }
    if (carry) grow_to(size_ + 1), limb_[size_ - 1] = std::uint32_t(carry);
}

// For k = 30 this multiplies twice by 5^13, then once by 5^4 = 625.
void BigUnsigned::multiply_pow5(int k) {
    constexpr std::uint32_t kFive13 = 1220703125; // 5^13, the largest power of five in 32 bits
    for (; k >= 13; k -= 13) multiply(kFive13);
    std::uint32_t rest = 1;
    while (k-- > 0) rest *= 5;
    multiply(rest);
}

void BigUnsigned::shift_left(int bits) {
    if (!size_ || bits <= 0) return;
    const int words = bits / 32, b = bits % 32;
    const int old = size_;
    // One limb more than the whole words, for the bits that cross a limb's edge. It counts against
    // kLimbs even when it ends up zero and is trimmed below.
    grow_to(size_ + words + 1);
    // From the top down, so that each limb is read before a lower one's bits are written over it.
    for (int k = old - 1; k >= 0; --k) {
        const std::uint64_t v = std::uint64_t(limb_[k]) << b;
        limb_[k + words + 1] |= std::uint32_t(v >> 32);
        limb_[k + words] = std::uint32_t(v);
    }
    for (int k = 0; k < words; ++k) limb_[k] = 0;
    while (size_ && !limb_[size_ - 1]) --size_;
}

void BigUnsigned::shift_right_one() {
    for (int k = 0; k < size_; ++k) limb_[k] = limb_[k] >> 1 | (k + 1 < size_ ? limb_[k + 1] << 31 : 0);
    while (size_ && !limb_[size_ - 1]) --size_;
}

std::uint32_t BigUnsigned::divide(std::uint32_t d) {
    std::uint64_t rem = 0;
    for (int k = size_ - 1; k >= 0; --k) {
        // rem is below d, so the quotient of each step fits in 32 bits; d must not be zero.
        const std::uint64_t cur = rem << 32 | limb_[k];
        limb_[k] = std::uint32_t(cur / d), rem = cur % d;
    }
    while (size_ && !limb_[size_ - 1]) --size_;
    return std::uint32_t(rem);
}

void BigUnsigned::subtract(const BigUnsigned& b) {
    std::int64_t borrow = 0;
    for (int k = 0; k < size_; ++k) {
        std::int64_t d = std::int64_t(limb_[k]) - (k < b.size_ ? b.limb_[k] : 0) - borrow;
        borrow = d < 0;
        // A negative difference takes 2^32 from the next limb: 0 - 1 stores 4294967295 and borrows
        // 1. A borrow left after the top limb would be lost, hence b <= *this.
        limb_[k] = std::uint32_t(d + (borrow << 32));
    }
    while (size_ && !limb_[size_ - 1]) --size_;
}

void BigUnsigned::add(const BigUnsigned& b) {
    if (b.size_ > size_) grow_to(b.size_);
    std::uint64_t carry = 0;
    for (int k = 0; k < size_; ++k) {
        const std::uint64_t s = std::uint64_t(limb_[k]) + (k < b.size_ ? b.limb_[k] : 0) + carry;
        limb_[k] = std::uint32_t(s), carry = s >> 32;
    }
    if (carry) grow_to(size_ + 1), limb_[size_ - 1] = std::uint32_t(carry);
}

BigUnsigned operator*(const BigUnsigned& a, const BigUnsigned& b) {
    BigUnsigned p;
    if (a.is_zero() || b.is_zero()) return p;
    p.grow_to(a.size_ + b.size_);
    for (int i = 0; i < a.size_; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < b.size_; ++j) {
            // The largest case, (2^32 - 1)^2 + 2 * (2^32 - 1), is exactly 2^64 - 1, so the sum
            // just fits.
            const std::uint64_t t = std::uint64_t(a.limb_[i]) * b.limb_[j] + p.limb_[i + j] + carry;
            p.limb_[i + j] = std::uint32_t(t), carry = t >> 32;
        }
        // Plain assignment is enough, as earlier rows reach no further than the limb below this
        // one.
        p.limb_[i + b.size_] = std::uint32_t(carry);
    }
    while (p.size_ && !p.limb_[p.size_ - 1]) --p.size_;
    return p;
}

void BigUnsigned::shift_right(int bits) {
    if (bits <= 0) return;
    const int words = bits / 32, b = bits % 32;
    if (words >= size_) {
        size_ = 0;
        return;
    }
    for (int k = 0; k + words < size_; ++k) {
        // Joining two neighbouring limbs in 64 bits lets a shift by whole words (b = 0) go the
        // same way.
        const std::uint64_t v =
            limb_[k + words] | (k + words + 1 < size_ ? std::uint64_t(limb_[k + words + 1]) << 32 : 0);
        limb_[k] = std::uint32_t(v >> b);
    }
    size_ -= words;
    while (size_ && !limb_[size_ - 1]) --size_;
}

// Binary long division. 13 / 3 starts with t = 12: it fits, setting quotient bit 2 and leaving 1;
// then 6 and 3 do not fit, giving 4 rest 1. `rest` is written first, so it must not be the same
// object as `d`.
void BigUnsigned::divide(const BigUnsigned& d, BigUnsigned& rest) {
    rest = *this;
    BigUnsigned q;
    const int shift = rest.bit_length() - d.bit_length();
    if (shift < 0) {
        *this = q;
        return;
    }
    BigUnsigned t = d;
    t.shift_left(shift);
    q.grow_to(shift / 32 + 1);
    for (int b = shift; b >= 0; --b) {
        if (compare(rest, t) >= 0) rest.subtract(t), q.limb_[b / 32] |= 1u << (b % 32);
        t.shift_right_one();
    }
    while (q.size_ && !q.limb_[q.size_ - 1]) --q.size_;
    *this = q;
}

BigUnsigned BigUnsigned::square_root(bool& exact) const {
    // Two bits at a time from the top: `root` holds the root so far shifted up by the bits still to
    // come, `rest` what its square leaves of the number.
    BigUnsigned rest = *this, root, bit(1), trial;
    int b = bit_length() - 1;
    // Starts at the highest even bit, the largest power of four not above the number. For 10 that
    // is 4: trial 4 leaves 6, trial 5 leaves 1, and the root is 3, not exact. For zero, -1 % 2 is
    // -1, so b becomes 0 and one step yields 0.
    b -= b % 2;
    bit.shift_left(b);
    for (; b >= 0; b -= 2) {
        trial = root;
        trial.add(bit);
        root.shift_right_one();
        if (compare(rest, trial) >= 0) rest.subtract(trial), root.add(bit);
        bit.shift_right(2);
    }
    exact = rest.is_zero();
    return root;
}

double BigUnsigned::nearest_double(int exponent) const {
    if (is_zero()) return 0;
    // The top 64 bits, and whether any below them are set; then the double nearest q * 2^e.
    const int len = bit_length(), low = len - 64;
    // A number under 64 bits is moved up so that the top bit of q is set in either case.
    std::uint64_t q = low >= 0 ? bits_from(low) : bits_from(0) << -low;
    const bool rest = low > 0 && any_below(low);
    const int exp = low + exponent + 63; // q * 2^(low + exponent) lies in [2^exp, 2^(exp + 1))
    if (exp > 1023) return std::numeric_limits<double>::infinity();
    const bool normal = exp >= -1022;
    // A normal double keeps 53 of the 64 bits. Below 2^-1022 the last place stays at 2^-1074, so
    // more are dropped: 12 at exp = -1023, 64 at exp = -1075.
    const int drop = normal ? 11 : -1011 - exp; // bits of q below the double's last place
    if (drop > 64) return 0;                    // under half the smallest double
    const std::uint64_t mant = drop == 64 ? 0 : q >> drop;
    const std::uint64_t below = drop == 64 ? q : q & ((std::uint64_t(1) << drop) - 1);
    const std::uint64_t half = std::uint64_t(1) << (drop - 1);
    // Up when past half, or at exactly half when mant is odd; `rest` tells a true tie from one
    // with bits set further down.
    const bool up = (below & half) && ((below & (half - 1)) || rest || (mant & 1));
    std::uint64_t bits = mant + up;
    int e = exp;
    if (normal) {
        // Rounding up all ones carries into a 54th bit, which raises the exponent and may pass the
        // largest double. A subnormal needs none of this: its bits are already the encoding, and a
        // carry to 2^52 is the smallest normal double.
        if (bits >> 53) bits >>= 1, ++e;
        if (e > 1023) return std::numeric_limits<double>::infinity();
        bits = std::uint64_t(e + 1023) << 52 | (bits & ((std::uint64_t(1) << 52) - 1));
    }
    return bit_cast<double>(bits);
}

int compare(const BigUnsigned& a, const BigUnsigned& b) {
    // More limbs means larger only because neither number has zero limbs on top.
    if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
    for (int k = a.size_ - 1; k >= 0; --k)
        if (a.limb_[k] != b.limb_[k]) return a.limb_[k] < b.limb_[k] ? -1 : 1;
    return 0;
}

} // namespace rt
