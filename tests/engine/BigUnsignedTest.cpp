/*
 * Checks unsigned integers of arbitrary size against known decimal texts, orderings and
 * logarithms, then the 32-bit limb routines on raw arrays, least significant limb first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/BigUnsigned.h"

namespace kw {
namespace {

TEST(BigUnsigned, ArithmeticAndDecimalText) {
    EXPECT_EQ(BigUnsigned().ToDecimal(), "0");
    EXPECT_EQ(BigUnsigned(1000000000).ToDecimal(), "1000000000");
    EXPECT_EQ(BigUnsigned(0xFFFFFFFFFFFFFFFFull).ToDecimal(), "18446744073709551615");
    // The carry leaves 64 bits, so the sum needs a third 32-bit limb.
    EXPECT_EQ((BigUnsigned(0xFFFFFFFFFFFFFFFFull) + BigUnsigned(1)).ToDecimal(), "18446744073709551616");
    EXPECT_EQ(BigUnsigned::Power(10, 30).ToDecimal(), "1" + std::string(30, '0'));
    EXPECT_EQ((BigUnsigned::Power(2, 100) * 3).ToDecimal(), "3802951800684688204490109616128");
    EXPECT_EQ(BigUnsigned(5) * 0, BigUnsigned());
    EXPECT_TRUE((BigUnsigned(5) * 0).IsZero());

    EXPECT_LT(BigUnsigned::Power(2, 64), BigUnsigned::Power(3, 41));  // 2^64 < 3^41 (about 2^65)
    EXPECT_GT(BigUnsigned::Power(2, 64), BigUnsigned(0xFFFFFFFFFFFFFFFFull));

    EXPECT_EQ(BigUnsigned().BitLength(), 0);
    EXPECT_EQ(BigUnsigned(1).BitLength(), 1);
    EXPECT_EQ(BigUnsigned::Power(2, 100).BitLength(), 101);
    EXPECT_EQ(BigUnsigned::Power(2, 100).Log2(), 100.0);
    // 94^1024 is about 2^6712, beyond the range of a double, so converting the whole value before
    // taking the logarithm would give infinity.
    EXPECT_NEAR(BigUnsigned::Power(94, 1024).Log2(), 1024 * std::log2(94.0), 1e-9);
    EXPECT_NEAR(BigUnsigned(3).Log2(), std::log2(3.0), 1e-15);
}

TEST(BigUnsigned, LimbOperations) {
    // Sum, difference and quotient are each written back here, so the order of the steps below
    // matters.
    std::uint32_t a[3] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0};
    const std::uint32_t b[3] = {1, 0, 0};
    EXPECT_EQ(limbs::MulAdd(a, b, 1, 3), 0u);  // 2^64 - 1 + 1
    EXPECT_EQ(a[0], 0u);
    EXPECT_EQ(a[1], 0u);
    EXPECT_EQ(a[2], 1u);
    EXPECT_EQ(limbs::Sub(a, b, 3), 0u);  // back to 2^64 - 1
    EXPECT_EQ(a[1], 0xFFFFFFFFu);
    EXPECT_EQ(limbs::DivSmall(a, 10, 3), 5u);  // 18446744073709551615 = 10 * 1844674407370955161 + 5
    EXPECT_EQ(BigUnsigned::FromLimbs(a, 3).ToDecimal(), "1844674407370955161");
    EXPECT_GT(limbs::Compare(a, b, 3), 0);
    std::uint32_t small[1] = {0};
    EXPECT_EQ(limbs::Sub(small, b, 1), 1u);  // borrows out
    // Mul overwrites its target: small holds 0xFFFFFFFF after the borrow, and adding 7 to that
    // would leave 6 and carry 1.
    EXPECT_EQ(limbs::Mul(small, b, 7, 1), 0u);
    EXPECT_EQ(small[0], 7u);
}

}  // namespace
}  // namespace kw
