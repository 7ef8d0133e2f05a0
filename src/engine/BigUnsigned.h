#pragma once

// Exact counts of passwords: a small arbitrary-precision unsigned integer, and the limb operations the
// site-rules tables run on fixed-width rows of 32-bit limbs (least significant first) without allocating.

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

namespace kw {

namespace limbs {

// acc[0, n) += a[0, n) * m; returns the carry out of the top limb.
std::uint32_t MulAdd(std::uint32_t* acc, const std::uint32_t* a, std::uint32_t m, int n);
// out[0, n) = a[0, n) * m; returns the carry out of the top limb.
std::uint32_t Mul(std::uint32_t* out, const std::uint32_t* a, std::uint32_t m, int n);
// a[0, n) -= b[0, n); returns the borrow out of the top limb.
std::uint32_t Sub(std::uint32_t* a, const std::uint32_t* b, int n);
// a[0, n) /= d (d > 0); returns the remainder.
std::uint32_t DivSmall(std::uint32_t* a, std::uint32_t d, int n);
// Compares a[0, n) with b[0, n): negative, zero or positive.
int Compare(const std::uint32_t* a, const std::uint32_t* b, int n);
bool IsZero(const std::uint32_t* a, int n);

}  // namespace limbs

class BigUnsigned {
public:
    BigUnsigned() = default;
    BigUnsigned(std::uint64_t value);  // NOLINT(google-explicit-constructor): a count is a number
    // From n limbs, least significant first.
    static BigUnsigned FromLimbs(const std::uint32_t* limbs, int n);
    static BigUnsigned Power(std::uint32_t base, int exponent);

    bool IsZero() const { return limbs_.empty(); }
    // The number of bits: 0 for zero, otherwise floor(log2) + 1.
    int BitLength() const;
    // log2 of the value (-infinity for zero), to within a relative 2^-52.
    double Log2() const;
    std::string ToDecimal() const;
    // The limbs, least significant first, without leading zeros (none for zero).
    const std::vector<std::uint32_t>& Limbs() const { return limbs_; }

    BigUnsigned& operator+=(const BigUnsigned& other);
    BigUnsigned& operator*=(std::uint32_t factor);
    friend BigUnsigned operator+(BigUnsigned a, const BigUnsigned& b) { return a += b; }
    friend BigUnsigned operator*(BigUnsigned a, std::uint32_t b) { return a *= b; }
    friend bool operator==(const BigUnsigned&, const BigUnsigned&) = default;
    friend std::strong_ordering operator<=>(const BigUnsigned& a, const BigUnsigned& b);

private:
    void Trim();
    std::vector<std::uint32_t> limbs_;
};

}  // namespace kw
