/*
 * Checks how a pattern text becomes the generator's element list. A test sets an exclusion,
 * compiles a pattern and compares the text that Describe gives for the elements with the expected
 * one. The exclusion has to be set before compiling, because it decides which elements survive.
 * Patterns with too many elements are cut to MaxPasswordLength, and the fake host collects a
 * warning in host.cuts for each cut. Besides syntax, the tests cover shared set members, surrogate
 * pairs, random texts and very large or deeply nested input.
 */
#include <gtest/gtest.h>

#include <random>

#include "ExpectError.h"
#include "FakeHost.h"
#include "FakeRandom.h"
#include "engine/PasswordGenerator.h"
#include "support/StringHelpers.h"

namespace kw {
namespace {

using test::Describe;
using test::Repeat;

// The same limit in two types: int for building texts and comparing with host.cuts, size_t for
// comparing with container sizes without mixing signed and unsigned.
constexpr int Max = MaxPasswordLength;
constexpr auto MaxSize = static_cast<std::size_t>(MaxPasswordLength);

// "[n]", n the longest password length plus `delta`.
std::string Times(int delta = 0) {
    return "[" + std::to_string(Max + delta) + "]";
}

// GoogleTest builds a new fixture for each test, so exclusions and recorded cuts never leak from
// one test to another. Within a test host.cuts keeps growing until it is cleared.
class Compiler : public ::testing::Test {
protected:
    // Tests that call CompilePattern directly rely on this to start with nothing excluded.
    Compiler() { generator.SetExclusion(u""); }

    // Sets the exclusion on every call, so one left by an earlier case cannot affect the next;
    // leaving out the argument clears it.
    std::string Compile(const std::string& pattern, const std::string& exclusion = "") {
        generator.SetExclusion(FromUtf8(exclusion));
        generator.CompilePattern(FromUtf8(pattern));
        return Describe(generator.Elements());
    }

    test::FakeRandom fake;
    test::FakeHost host;
    // Declared after host because its initializer calls host.Hooks(), and members are constructed
    // in declaration order.
    PasswordGenerator generator{host.Hooks()};
};

// In the expected texts a character class stands bare, a literal is quoted and a set is in braces.
// Set members come without duplicates in a fixed order: nested sets, then classes, then literals,
// so {a{Ad}} gives {{A,d},a}.
TEST_F(Compiler, CompilesEachPatternToItsElements) {
    struct Case {
        const char* pattern;
        const char* exclusion;
        std::string expected;
    };
    // A repeat acts on what the item before it produced: a[2][3] gives 2 * 3 = 6 elements, and [0]
    // removes only that item, so ab[0]c keeps a and 'c'. Counts fold modulo 2^32: 4294967297
    // becomes 1. A number of 2^63 is not read as a count, and its brackets and digits stay
    // literals. An excluded item still takes its repeat with it: ax[3] without x gives one a, not
    // three.
    const Case cases[] = {
        {"A[3]d[4]", "", "A A A d d d d"},
        {"b$[3]h", "", "b $ $ $ h"},
        {"xyz", "", "'x' 'y' 'z'"},
        // escapes
        {R"(\d)", "", "'d'"},
        {R"(\\)", "", R"('\')"},
        {R"(ab\)", "", R"(a b '\')"},
        {R"(\\d)", "", R"('\' d)"},
        // braces
        {"{}", "", "'{' '}'"},
        {"{ab", "", "'{' a b"},
        {"ab}", "", "a b '}'"},
        {"{{}}", "", "{'{','}'}"},
        {"{a{Ad}}", "", "{{A,d},a}"},
        {R"({$\zda\!})", "", "{a,d,$,'!','z'}"},
        {"{aa}", "", "{a}"},
        {R"({\x\x\y})", "", "{'x','y'}"},
        {"{a{a}}", "", "{{a},a}"},
        {R"({\{})", "", "{'{'}"},
        // repeats and what is not one
        {"[3]a", "", "'[' '3' ']' a"},
        {"a[]", "", "a '[' ']'"},
        {"a[x]", "", "a '[' 'x' ']'"},
        {"a[d]", "", "a '[' d ']'"},
        {"a[3a]", "", "a '[' '3' a ']'"},
        {"a[3", "", "a '[' '3'"},
        {R"(a\[3])", "", "a '[' '3' ']'"},
        {"a[[3]", "", "a '[' '[' '['"},
        {"a]", "", "a ']'"},
        {"a[ 3]", "", "a a a"},
        {"a[+3]", "", "a a a"},
        {"a[0012]", "", Repeat("a", 12)},
        {"a[$A]", "", Repeat("a", 10)},
        {"a[0x0a]", "", Repeat("a", 10)},
        {"a[X0B]", "", Repeat("a", 11)},
        {"a[-1]", "", "a '[' '-' '1' ']'"},
        {"a[-0]", "", ""},
        {"a[3 ]", "", "a '[' '3' ' ' ']'"},
        {"a[+ 3]", "", "a '[' '+' ' ' '3' ']'"},
        {"a[0x]", "", "a '[' '0' 'x' ']'"},
        {"a[9223372036854775808]", "",
         "a '[' '9' '2' '2' '3' '3' '7' '2' '0' '3' '6' '8' '5' '4' '7' '7' '5' '8' '0' '8' ']'"},
        {"a[0]", "", ""},
        {"ab[0]c", "", "a 'c'"},
        {"a[2][3]", "", Repeat("a", 6)},
        {"a[2][3][4]", "", Repeat("a", 24)},
        {"a[2]b[3]", "", "a a b b b"},
        {"[2][3]a", "", "'[' '2' ']' a"},
        {"a[4294967297]", "", "a"},
        {"a[4294967296]", "", ""},
        {"a[65536][65536]", "", ""},  // 2^32 folds to 0
        // repeats inside sets have no effect
        {"{a[5]}", "", "{a}"},
        {"{aA}[3]", "", "{a,A} {a,A} {a,A}"},
        {R"(\${\a\d\p}[6])", "", "'$' " + Repeat("{'a','d','p'}", 6)},
        {"{a[2]}[2]", "", "{a} {a}"},
        // exclusions
        {R"(\x[3])", "x", ""},
        {"x[3]", "x", ""},
        {"ax[3]", "x", "a"},
        {R"(y\x)", "x", "'y'"},
        {"d[5]", "0123456789", ""},
        {"{dA}", "0123456789", "{A}"},
        {"{d}[3]a", "0123456789", "a"},
        {"h", "0123456789", "h"},
        {"{a}", "{", "{a}"},
        {R"(\{)", "{", ""},
        {"{xy}", "xy", ""},
        {"a[3]", "abcdefghijklmnopqrstuvwxyz", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Compile(c.pattern, c.exclusion), c.expected) << c.pattern;
    // Counts that fold to 0 or 1 must not warn either, although the numbers written are far above
    // the limit.
    EXPECT_TRUE(host.cuts.empty());
}

TEST_F(Compiler, ElementsBeyondTheLongestPasswordWarnOnceAndAreCut) {
    EXPECT_EQ(Compile("a" + Times(1)), Repeat("a", Max));
    EXPECT_EQ(host.cuts, std::vector<int>{Max});
    EXPECT_EQ(PatternCutText(Max), u"Maximal password length is " + ToU16(Max) + u" symbols.");

    // The repeat alone fills the limit, so the A after it is the one element that is cut.
    EXPECT_EQ(Compile("d" + Times() + "A"), Repeat("d", Max));
    EXPECT_EQ(Compile("a[4294967295]"), Repeat("a", Max));
    EXPECT_EQ(host.cuts.size(), 3u);
    // Exactly the limit is allowed: the number of warnings stays at 3.
    EXPECT_EQ(Compile("a" + Times()), Repeat("a", Max));
    EXPECT_EQ(host.cuts.size(), 3u);
}

TEST_F(Compiler, RepeatedSetsShareTheirMembers) {
    Compile("{aA}[3]");
    const auto& elements = generator.Elements();
    ASSERT_EQ(elements.size(), 3u);
    // The copies are separate element objects, but the first and the last return the very same
    // member container.
    EXPECT_NE(elements[0].get(), elements[1].get());
    EXPECT_EQ(&static_cast<const TECustomSet&>(*elements[0]).Members(),
              &static_cast<const TECustomSet&>(*elements[2]).Members());

    // 20,000 members repeated to the longest length: one counted handle per member, not one per copy.
    std::u16string wide = u"{";
    for (char16_t c = 0x4E00; c < 0x4E00 + 20000; ++c) wide += c;
    wide += u"}" + FromUtf8(Times());
    // Taken before compiling so that only the growth is judged. With handles per copy it would be
    // near 20,000 * MaxSize; shared members keep it near 20,000 + MaxSize.
    const std::size_t before = ReferenceCounts().size();
    generator.CompilePattern(wide);
    ASSERT_EQ(generator.Elements().size(), MaxSize);
    EXPECT_EQ(static_cast<const TECustomSet&>(*generator.Elements()[MaxSize - 1]).Members().size(), 20000u);
    EXPECT_LT(ReferenceCounts().size(), before + 20000 + MaxSize + 10);
    EXPECT_TRUE(host.cuts.empty());
}

TEST_F(Compiler, TheWarningDependsOnTheFinalCountOnly) {
    // A [0] after the element beyond the limit takes it back: reading must not stop before it.
    struct Case {
        std::string pattern;
        bool warns;
        std::string expected;
    };
    // With q[0] the count reaches the limit plus one and falls back, so nothing is cut. With qr[0]
    // only r goes, q remains as one element too many, and the warning comes.
    const Case cases[] = {
        {"a" + Times() + "q[0]", false, Repeat("a", Max)},
        {"a" + Times(-1) + "qr[0]", false, Repeat("a", Max - 1) + " 'q'"},
        {"a" + Times() + "{qr}[0]", false, Repeat("a", Max)},
        {"a" + Times() + "b[0]", false, Repeat("a", Max)},
        {"a" + Times() + "x[0]", false, Repeat("a", Max)},
        {"a" + Times(1) + "q[0]", true, Repeat("a", Max)},
        {"a" + Times() + "qr[0]", true, Repeat("a", Max)},
        {"a[5000]q[0]r[0]", true, Repeat("a", Max)},
    };
    for (const auto& c : cases) {
        // Each case counts its own warnings, so those of the case before must go.
        host.cuts.clear();
        EXPECT_EQ(Compile(c.pattern), c.expected) << c.pattern;
        EXPECT_EQ(host.cuts.size(), c.warns ? 1u : 0u) << c.pattern;
    }
}

TEST_F(Compiler, ACharacterOutsideTheBmpIsOneCharacterEverywhere) {
    // U+1F600 and U+1F601 share their first code unit; U+1F600 is 128512 in Describe's decimal form.
    struct Case {
        std::u16string pattern;
        std::u16string exclusion;
        std::string expected;
    };
    // In UTF-16 these are D83D DE00 and D83D DE01. Comparing single code units would let the
    // exclusion of one remove half of the other.
    const std::u16string grin = u"\U0001F600", beam = u"\U0001F601";
    const Case cases[] = {
        {grin, u"", "'U+128512'"},
        {grin + u"[3]", u"", "'U+128512' 'U+128512' 'U+128512'"},
        {u"\\" + grin + u"[2]", u"", "'U+128512' 'U+128512'"},
        {u"{" + beam + grin + grin + u"a}", u"", "{a,'U+128512','U+128513'}"},
        {u"{" + grin + u"}[2]", u"", "{'U+128512'} {'U+128512'}"},
        {u"a" + grin + u"[2]q", grin, "a 'q'"},
        {u"{" + grin + beam + u"}", grin, "{'U+128513'}"},
        {u"\\" + grin, grin, ""},
        {grin, beam, "'U+128512'"},
        {grin, u"\xD83D", "'U+128512'"},  // a lone half excludes only a lone half
        // Lone surrogates stay one character each, as inside the BMP.
        {std::u16string(u"\xD83D") + u"a", u"", "'U+55357' a"},
        {u"\xDE00[2]", u"", "'U+56832' 'U+56832'"},
        {u"a\xD83D", u"\xD83D", "a"},
        {u"\xDE00\xD83D", u"", "'U+56832' 'U+55357'"},  // low before high is no pair
    };
    // Works on UTF-16 directly instead of through Compile, since UTF-8 has no valid form for the
    // lone surrogates in some cases.
    for (const auto& c : cases) {
        generator.SetExclusion(c.exclusion);
        generator.CompilePattern(c.pattern);
        EXPECT_EQ(Describe(generator.Elements()), c.expected) << ToUtf8(c.pattern);
    }
}

TEST_F(Compiler, AnyTextCompilesWithoutErrorAndWithinTheLimit) {
    // Syntax-heavy random texts: every odd combination of escapes, braces, brackets and numbers.
    const std::u16string alphabet = u"aAdhHpb$xX0123456789{}[]\\ +-";
    // The fixed seed yields the same texts on every run, so a failure can be repeated.
    std::mt19937 rng(20261215);
    for (int i = 0; i < 20000; ++i) {
        // The length is 1 to 40, never 0, because an empty pattern raises an error.
        std::u16string pattern(1 + rng() % 40, u' ');
        for (auto& ch : pattern) ch = alphabet[rng() % alphabet.size()];
        const std::u16string exclusion = i % 3 == 0 ? u"a{[" : u"";
        generator.SetExclusion(exclusion);
        ASSERT_NO_THROW(generator.CompilePattern(pattern)) << ToUtf8(pattern);
        ASSERT_LE(generator.Elements().size(), MaxSize);
    }
}

TEST_F(Compiler, HugeAndDeeplyNestedTextsCompile) {
    // Far deeper than any stack would allow for recursion per level.
    std::u16string nested = std::u16string(100000, u'{') + u"a" + std::u16string(100000, u'}');
    ASSERT_NO_THROW(generator.CompilePattern(nested));
    ASSERT_EQ(generator.Elements().size(), 1u);
    EXPECT_EQ(generator.Elements()[0]->Kind(), 0);

    // Each [1] applies to the result of the one before, so 50,000 chained repeats still leave a
    // single a.
    std::u16string chained = u"a";
    for (int i = 0; i < 50000; ++i) chained += u"[1]";
    generator.CompilePattern(chained);
    EXPECT_EQ(Describe(generator.Elements()), "a");

    // No bracket is ever closed, so each one is a literal, and the 300,000 elements are cut to the
    // limit.
    std::u16string brackets(300000, u'[');
    generator.CompilePattern(brackets);
    EXPECT_EQ(generator.Elements().size(), MaxSize);

    std::u16string wide = u"{";
    for (char16_t c = 0x4E00; c < 0x4E00 + 300; ++c) wide += c;
    wide += u"}" + FromUtf8(Times());
    generator.CompilePattern(wide);
    EXPECT_EQ(generator.Elements().size(), MaxSize);
}

TEST_F(Compiler, SetsBeyondTheNestingLimitBecomeLiteralBraces) {
    std::string pattern = std::string(101, '{') + "a" + std::string(101, '}');
    generator.CompilePattern(FromUtf8(pattern));
    // 100 levels of sets; the innermost braces are literal members next to the class.
    const TEBase* element = generator.Elements()[0].get();
    // Goes down through the first member, which is the nested set as long as there is one. At
    // level 100 the first member is the class a, since the literal braces sort after it, and the
    // loop ends there.
    int levels = 0;
    while (element->Kind() == 0) {
        ++levels;
        const auto& members = static_cast<const TECustomSet*>(element)->Members();
        if (members[0]->Kind() != 0) {
            EXPECT_EQ(Describe(*element), "{a,'{','}'}");
            break;
        }
        element = members[0].get();
    }
    EXPECT_EQ(levels, 100);
}

TEST_F(Compiler, EmptyPatternIsAProgrammingError) {
    // The number is part of the expected message, so it must stay in step with the check in
    // PasswordGenerator that raises it.
    EXPECT_TRUE(test::RaisesError([&] { generator.CompilePattern(u""); },
                                  test::AssertMessage("PasswordGenerator", 549)));
}

}  // namespace
}  // namespace kw
