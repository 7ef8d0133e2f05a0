/*
 * Checks the string helpers: conversion between UTF-8 and UTF-16, filling of format directives,
 * and comparison that ignores case for ASCII letters alone.
 */
#include <gtest/gtest.h>

#include "support/StringHelpers.h"

namespace kw {
namespace {

TEST(Utf, RoundTripsEveryPlane) {
    const std::u16string text = u"a\u00e9\u4e2d\U0001F600\u0416";
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    EXPECT_EQ(ToUtf8(u"\u00e9"), "\xC3\xA9");
}

TEST(Utf, BrokenInputBecomesReplacementCharacters) {
    struct Case {
        std::string in;
        std::u16string out;
    };
    // Some literals are split because a hex escape takes in each hex digit that follows: "\xC3a"
    // would be a single escape.
    const Case cases[] = {
        {"\xC3", u"\uFFFD"},  // truncated at the end
        {"\xC3"
         "a",
         u"\uFFFDa"},  // continuation missing
        {"\xFF"
         "b",
         u"\uFFFDb"},  // never valid
        // One U+FFFD per maximal subpart (support/Utf8.h).
        {"\xC0\x80", u"\uFFFD\uFFFD"},                      // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
    };
    for (const auto& c : cases) EXPECT_EQ(FromUtf8(c.in), c.out) << c.in;
    // A surrogate without its partner has no UTF-8 form, so U+FFFD is written, as EF BF BD.
    EXPECT_EQ(ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

TEST(FormatText, FillsDirectivesInOrder) {
    EXPECT_EQ(FormatText(u"Maximal password length is %d symbols.", {u"1024"}),
              u"Maximal password length is 1024 symbols.");
    EXPECT_EQ(FormatText(u"id=%d&v=%s&l=%d", {u"1", u"2.0", u"3"}), u"id=1&v=2.0&l=3");
    // "%%" uses up no argument, "%d" accepts text, and a directive left without an argument stays
    // as written.
    EXPECT_EQ(FormatText(u"100%% %d %s", {u"x"}), u"100% x %s");
}

TEST(AsciiCase, OnlyLatinLettersFold) {
    EXPECT_TRUE(EqualsIgnoreAsciiCase(u"Lenght", u"lENGHT"));
    EXPECT_FALSE(EqualsIgnoreAsciiCase(u"\u00c9", u"\u00e9"));
    EXPECT_FALSE(EqualsIgnoreAsciiCase(u"ab", u"abc"));
}

}  // namespace
}  // namespace kw
