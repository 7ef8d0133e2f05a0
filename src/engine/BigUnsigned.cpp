/*
 * Does unsigned arithmetic on 32-bit limbs, least significant first, as free functions over
 * fixed-width rows and as a growing integer built on them. The row functions hand a carry, borrow
 * or remainder back to the caller, while the class stores a carry as a new limb. The class keeps
 * no zero limb on top, so zero is the empty vector. Comparison, bit length and the zero test rely
 * on this, so an operation that can leave zeros there must end with Trim.
 */
#include "engine/BigUnsigned.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace kw {

namespace limbs {

std::uint32_t MulAdd(std::uint32_t* acc, const std::uint32_t* a, std::uint32_t m, int n) {
    std::uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
        // Cannot overflow: with every operand at 2^32 - 1, the product plus both additions is
        // exactly 2^64 - 1.
        const std::uint64_t t = static_cast<std::uint64_t>(a[i]) * m + acc[i] + carry;
        acc[i] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    return static_cast<std::uint32_t>(carry);
}

// Each a[i] is read before out[i] is written, so out may be a itself, as operator*= uses it.
std::uint32_t Mul(std::uint32_t* out, const std::uint32_t* a, std::uint32_t m, int n) {
    std::uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint64_t t = static_cast<std::uint64_t>(a[i]) * m + carry;
        out[i] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    return static_cast<std::uint32_t>(carry);
}

std::uint32_t Sub(std::uint32_t* a, const std::uint32_t* b, int n) {
    std::uint32_t borrow = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint64_t t = static_cast<std::uint64_t>(a[i]) - b[i] - borrow;
        a[i] = static_cast<std::uint32_t>(t);
        // A negative difference wraps modulo 2^64 and sets the top bit: 0 - 1 stores 0xFFFFFFFF
        // and borrows 1.
        borrow = static_cast<std::uint32_t>(t >> 63);
    }
    return borrow;
}

std::uint32_t DivSmall(std::uint32_t* a, std::uint32_t d, int n) {
    std::uint64_t remainder = 0;
    // Long division from the top limb down; the remainder stays below d, so each quotient fits in
    // 32 bits.
    for (int i = n; i-- > 0;) {
        const std::uint64_t t = (remainder << 32) | a[i];
        a[i] = static_cast<std::uint32_t>(t / d);
        remainder = t % d;
    }
    return static_cast<std::uint32_t>(remainder);
}

int Compare(const std::uint32_t* a, const std::uint32_t* b, int n) {
    for (int i = n; i-- > 0;)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

bool IsZero(const std::uint32_t* a, int n) {
    return std::all_of(a, a + n, [](std::uint32_t limb) { return limb == 0; });
}

}  // namespace limbs

BigUnsigned::BigUnsigned(std::uint64_t value) {
    while (value != 0) {
        limbs_.push_back(static_cast<std::uint32_t>(value));
        value >>= 32;
    }
}

BigUnsigned BigUnsigned::FromLimbs(const std::uint32_t* limbs, int n) {
    BigUnsigned result;
    result.limbs_.assign(limbs, limbs + n);
    // A fixed-width row may have zero limbs on top.
    result.Trim();
    return result;
}

BigUnsigned BigUnsigned::Power(std::uint32_t base, int exponent) {
    BigUnsigned result(1);
    for (int i = 0; i < exponent; ++i) result *= base;
    return result;
}

void BigUnsigned::Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

int BigUnsigned::BitLength() const {
    if (limbs_.empty()) return 0;
    // The value 2^32 has limbs {0, 1}, giving 32 * 1 + 1 = 33.
    return 32 * static_cast<int>(limbs_.size() - 1) + std::bit_width(limbs_.back());
}

double BigUnsigned::Log2() const {
    if (limbs_.empty()) return -std::numeric_limits<double>::infinity();
    // The top 64 bits (fewer for a small value), then the bits below them as a power of two.
    const std::size_t n = limbs_.size();
    std::uint64_t top = limbs_[n - 1];
    int below = 32 * static_cast<int>(n - 1);
    if (n >= 2) {
        top = (top << 32) | limbs_[n - 2];
        below -= 32;
    }
    return std::log2(static_cast<double>(top)) + below;
}

std::string BigUnsigned::ToDecimal() const {
    if (limbs_.empty()) return "0";
    std::vector<std::uint32_t> rest = limbs_;
    std::vector<std::uint32_t> groups;  // base 10^9, least significant first
    int n = static_cast<int>(rest.size());
    while (n > 0) {
        // Each division takes the lowest nine digits off; n then shrinks past the emptied top
        // limbs, which ends the loop.
        groups.push_back(limbs::DivSmall(rest.data(), 1000000000u, n));
        while (n > 0 && rest[static_cast<std::size_t>(n - 1)] == 0) --n;
    }
    std::string text = std::to_string(groups.back());
    for (std::size_t i = groups.size() - 1; i-- > 0;) {
        const std::string group = std::to_string(groups[i]);
        // Groups below the top one need their leading zeros: 1000000007 splits into {7, 1} and is
        // written as "1", "00000000", "7".
        text.append(9 - group.size(), '0');
        text += group;
    }
    return text;
}

BigUnsigned& BigUnsigned::operator+=(const BigUnsigned& other) {
    if (other.limbs_.size() > limbs_.size()) limbs_.resize(other.limbs_.size(), 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        const std::uint64_t t = carry + limbs_[i] + (i < other.limbs_.size() ? other.limbs_[i] : 0u);
        limbs_[i] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    // No Trim is needed: if the top limb wraps to zero, the carry becomes the new top.
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    return *this;
}

BigUnsigned& BigUnsigned::operator*=(std::uint32_t factor) {
    const std::uint32_t carry =
        limbs::Mul(limbs_.data(), limbs_.data(), factor, static_cast<int>(limbs_.size()));
    if (carry != 0) limbs_.push_back(carry);
    // A factor of 0 leaves only zero limbs, which must go for the result to count as zero.
    Trim();
    return *this;
}

std::strong_ordering operator<=>(const BigUnsigned& a, const BigUnsigned& b) {
    // Without leading zeros, the number with more limbs is the larger.
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() <=> b.limbs_.size();
    const int c = limbs::Compare(a.limbs_.data(), b.limbs_.data(), static_cast<int>(a.limbs_.size()));
    return c <=> 0;
}

}  // namespace kw
