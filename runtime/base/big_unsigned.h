// Unsigned integers of a few thousand bits, exact, for turning doubles into decimal text and back:
// a double's exact value times the powers of two and five its digits need.
#pragma once

#include <cstdint>

namespace rt {

class BigUnsigned {
  public:
    // 3200 bits: the largest the number text needs is under 2800 (a double's exact value times 5^1074,
    // or 770 decimal digits against a power of five of their size).
    static constexpr int kLimbs = 100;

    BigUnsigned() = default;
    explicit BigUnsigned(std::uint64_t v);

    bool is_zero() const { return size_ == 0; }
    int bit_length() const;
    bool bit(int i) const { return i / 32 < size_ && (limb_[i / 32] >> (i % 32) & 1); }
    // Whether any bit below `i` is set.
    bool any_below(int i) const;
    // The 64 bits from bit `i` up.
    std::uint64_t bits_from(int i) const;

    void multiply(std::uint32_t m);
    void add(std::uint32_t a);
    void multiply_pow5(int k);
    void shift_left(int bits);
    void shift_right_one();
    // Divides by `d` in place and returns the remainder.
    std::uint32_t divide(std::uint32_t d);
    // *this -= b, for b <= *this.
    void subtract(const BigUnsigned& b);

    friend int compare(const BigUnsigned& a, const BigUnsigned& b);

  private:
    void grow_to(int size);
    std::uint32_t limb_[kLimbs]; // least significant first; only the first size_ are meaningful
    int size_ = 0;
};

} // namespace rt
