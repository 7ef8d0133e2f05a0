/*
 * Checks UTF-8 decoding and encoding at the edges of the valid ranges. A table runs DecodeUtf8
 * under both rules on the same bytes: Replace puts in U+FFFD for broken parts, Strict refuses the
 * whole input. Two further tests cover DecodeUtf8Char, which reads one character at an offset, and
 * its round trip with AppendUtf8.
 */
#include "support/Utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace kw {
namespace {

struct Utf8Case {
    const char* name;
    // A std::string with an explicit length where needed, since one case contains a NUL byte that
    // would end a C string.
    std::string bytes;
    std::u16string replaced;  // under Utf8Rule::Replace
    bool wellFormed;          // Utf8Rule::Strict accepts it (and then gives `replaced`)
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

class Utf8DecodeTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8DecodeTest, DecodesByRule) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(DecodeUtf8(c.bytes, Utf8Rule::Replace), c.replaced);
    const std::optional<std::u16string> strict = DecodeUtf8(c.bytes, Utf8Rule::Strict);
    // Both rules must agree on well-formed input; on broken input Strict gives no text at all, not
    // even the part before the error.
    if (c.wellFormed)
        EXPECT_EQ(strict, c.replaced);
    else
        EXPECT_EQ(strict, std::nullopt);
}

// The number of U+FFFD follows from how far a sequence was well formed. F0 9F 98 could still have
// become a character, so the three bytes give one. In F4 90 80 80 the second byte is already
// impossible after F4, so the four bytes give one each. In CutTwice, C3 and then E6 97 are two
// broken parts, and the complete character after them is still decoded.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8DecodeTest,
    ::testing::Values(
        // Valid forms of every length, at the edges of their ranges.
        Utf8Case{"Empty", "", u"", true},
        Utf8Case{"OneByte", std::string("\x00\x7F", 2), std::u16string(u"\0\x7F", 2), true},
        Utf8Case{"TwoBytes", "\xC2\x80\xDF\xBF", u"\u0080\u07FF", true},
        Utf8Case{"ThreeBytes", "\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF",
                 u"\u0800\uD7FF\uE000\uFFFF", true},
        Utf8Case{"FourBytes", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", u"\U00010000\U0010FFFF", true},
        // Overlong forms: C0 and C1 never start a sequence, E0 and F0 refuse a too small second byte.
        Utf8Case{"OverlongTwo", "\xC0\xAF", u"\uFFFD\uFFFD", false},
        Utf8Case{"OverlongC1", "\xC1\xBF", u"\uFFFD\uFFFD", false},
        Utf8Case{"OverlongThree", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", false},
        Utf8Case{"OverlongFour", "\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
        // Surrogates encoded directly.
        Utf8Case{"HighSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
        Utf8Case{"LowSurrogate", "a\xED\xBF\xBF", u"a\uFFFD\uFFFD\uFFFD", false},
        // Beyond U+10FFFF.
        Utf8Case{"PastF4", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
        Utf8Case{"F5Lead", "\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
        Utf8Case{"FFByte",
                 "\xFF"
                 "b",
                 u"\uFFFDb", false},
        // Truncated sequences: the well-formed start is one maximal subpart, one U+FFFD.
        Utf8Case{"CutAtEnd", "a\xF0\x9F\x98", u"a\uFFFD", false},
        Utf8Case{"CutBeforeAscii",
                 "\xE6\x97"
                 "a",
                 u"\uFFFDa", false},
        Utf8Case{"CutTwice", "\xC3\xE6\x97\xF0\x9F\x98\x80", u"\uFFFD\uFFFD\U0001F600", false},
        Utf8Case{"LoneContinuation", "\x80\xBF", u"\uFFFD\uFFFD", false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Utf8Char, ReportsTheLengthOfWhatItRead) {
    const std::string bytes = "\xE6\x97\xA5\xE6\x97";
    const Utf8Char first = DecodeUtf8Char(bytes, 0);
    EXPECT_TRUE(first.valid);
    EXPECT_EQ(first.value, U'\u65E5');
    EXPECT_EQ(first.length, 3u);
    // The two bytes left are a correct start of a sequence. The length of 2 lets a caller step
    // past them as one unit.
    const Utf8Char cut = DecodeUtf8Char(bytes, 3);
    EXPECT_FALSE(cut.valid);
    EXPECT_EQ(cut.length, 2u);
}

TEST(Utf8Encode, RoundTripsTheWholeRange) {
    // The values sit on both sides of each change of length, such as 7F and 80 for one and two
    // bytes, and on both sides of the surrogate gap, D7FF and E000.
    for (char32_t c : {U'\0', U'\x7F', U'\x80', U'\x7FF', U'\x800', U'\xD7FF', U'\xE000', U'\xFFFF',
                       U'\x10000', U'\x10FFFF'}) {
        std::string bytes;
        AppendUtf8(bytes, c);
        const Utf8Char back = DecodeUtf8Char(bytes, 0);
        EXPECT_TRUE(back.valid) << static_cast<unsigned>(c);
        EXPECT_EQ(back.value, c);
        // The decoder has to use up exactly the bytes the encoder wrote.
        EXPECT_EQ(back.length, bytes.size());
    }
}

}  // namespace
}  // namespace kw
