// Unsigned integers of a few thousand bits, exact, for turning doubles into decimal text and back:
// a double's exact value times the powers of two and five its digits need.
#pragma once

#include <cstdint>

namespace rt {

class BigUnsigned {
  public:
    // 6144 bits: the number text needs under 2800 (a double's exact value times 5^1074, or 770
    // decimal digits against a power of five of their size), the slow path of the rounded maths
    // under 5400 (2/pi to 2700 bits for the reduction of the largest doubles at its finest).
    static constexpr int kLimbs = 192;

    BigUnsigned() = default;
    explicit BigUnsigned(std::uint64_t v);
    // Copies only the limbs in use (the rest are never read).
    BigUnsigned(const BigUnsigned& b) : size_(b.size_) {
        for (int k = 0; k < size_; ++k) limb_[k] = b.limb_[k];
    }
    BigUnsigned& operator=(const BigUnsigned& b) {
        size_ = b.size_;
        for (int k = 0; k < size_; ++k) limb_[k] = b.limb_[k];
        return *this;
    }

    bool is_zero() const { return size_ == 0; }
    int bit_length() const;
    bool bit(int i) const { return i / 32 < size_ && (limb_[i / 32] >> (i % 32) & 1); }
    // Whether any bit below `i` is set.
    bool any_below(int i) const;
    // The 64 bits from bit `i` up.
    std::uint64_t bits_from(int i) const;

    void multiply(std::uint32_t m);
    void add(std::uint32_t a);
    void add(const BigUnsigned& b);
    friend BigUnsigned operator*(const BigUnsigned& a, const BigUnsigned& b);
    void multiply_pow5(int k);
    void shift_left(int bits);
    void shift_right_one();
    void shift_right(int bits); // dropping the bits shifted out
    // Divides by `d` in place and returns the remainder.
    std::uint32_t divide(std::uint32_t d);
    // *this -= b, for b <= *this.
    void subtract(const BigUnsigned& b);
    // Divides by `d` (not zero) in place, leaving the remainder in `rest`.
    void divide(const BigUnsigned& d, BigUnsigned& rest);
    // The whole square root, rounded down; `exact` tells whether nothing was left over.
    BigUnsigned square_root(bool& exact) const;
    // The double nearest this times 2^exponent (ties to even; infinity past the largest double, 0
    // under half the smallest).
    double nearest_double(int exponent) const;

    friend int compare(const BigUnsigned& a, const BigUnsigned& b);

  private:
    void grow_to(int size);
    std::uint32_t limb_[kLimbs]; // least significant first; only the first size_ are ever read
    int size_ = 0;
};

} // namespace rt
