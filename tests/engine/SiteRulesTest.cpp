#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SiteRules.h"
#include "support/StringHelpers.h"

namespace kw {
namespace {

std::u16string Range(char16_t first, char16_t last) {
    std::u16string text;
    for (char16_t c = first; c <= last; ++c) text += c;
    return text;
}

const std::u16string Lower = Range(u'a', u'z');
const std::u16string Upper = Range(u'A', u'Z');
const std::u16string Digits = Range(u'0', u'9');
const std::u16string Printable = Range(u'!', u'~');  // the space is never drawn
const std::u16string Special = u"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";

std::u16string Sorted(std::u16string text) {
    std::sort(text.begin(), text.end());
    return text;
}

struct Valid {
    std::u16string text;
    std::optional<int> minLength, maxLength, maxConsecutive;
    std::vector<std::u16string> requirements;      // each requirement's characters
    std::vector<std::u16string> requirementTexts;  // as written
    std::u16string allowed;                        // every character a password may hold
    std::u16string ignored = u"";
};

TEST(SiteRulesParse, ValidRules) {
    const Valid cases[] = {
        {u"", {}, {}, {}, {}, {}, Printable},
        {u"   ", {}, {}, {}, {}, {}, Printable},
        {u"minlength: 8; maxlength: 16; required: lower; required: upper; required: digit; required: [!#$%]; "
         u"max-consecutive: 2;",
         8,
         16,
         2,
         {Lower, Upper, Digits, u"!#$%"},
         {u"lower", u"upper", u"digit", u"[!#$%]"},
         Sorted(Lower + Upper + Digits + u"!#$%")},
        // Names in any case; a requirement of several classes is met by any of them.
        {u"MinLength: 8; REQUIRED: Lower, UPPER;",
         8,
         {},
         {},
         {Sorted(Lower + Upper)},
         {u"Lower, UPPER"},
         Sorted(Lower + Upper)},
        // minlength keeps the largest, maxlength and max-consecutive the smallest.
        {u"minlength: 8; minlength: 10; minlength: 9; maxlength: 20; maxlength: 16; maxlength: 30; "
         u"max-consecutive: 3; max-consecutive: 2; max-consecutive: 4",
         10,
         16,
         2,
         {},
         {},
         Printable},
        // A repeated requirement stays two requirements; allowed ones add up with the required ones.
        {u"required: digit; required: digit; allowed: [ab]; allowed: [c]",
         {},
         {},
         {},
         {Digits, Digits},
         {u"digit", u"digit"},
         Sorted(Digits + u"abc")},
        // Blanks of every kind around everything, empty properties, no final ';'.
        {u" ;; minlength :8 ;\tmaxlength:\n9 \r\n; ;", 8, 9, {}, {}, {}, Printable},
        {u"required: special", {}, {}, {}, {Special}, {u"special"}, Special},
        {u"required: unicode; allowed: ascii-printable", {}, {}, {}, {Printable}, {u"unicode"}, Printable},
        {u"required:  lower ,upper  ;",
         {},
         {},
         {},
         {Sorted(Lower + Upper)},
         {u"lower ,upper"},
         Sorted(Lower + Upper)},
        // '-' first, ']' last as "]]", '[' and '\' anywhere; the space never.
        {u"required: [-!]]; allowed: []]; allowed: [[\\ ]",
         {},
         {},
         {},
         {u"!-]"},
         {u"[-!]]"},
         Sorted(u"!-][\\")},
        {u"required: [-]", {}, {}, {}, {u"-"}, {u"[-]"}, u"-"},
        {u"required: [ ]", {}, {}, {}, {u""}, {u"[ ]"}, u""},
        // Characters outside printable ASCII are left out and listed.
        {u"allowed: [a\u00a7b\u00e4\u00a7], digit",
         {},
         {},
         {},
         {},
         {},
         Sorted(u"ab" + Digits),
         u"\u00a7\u00e4"},
        {u"allowed: [x\U0001F511]", {}, {}, {}, {}, {}, u"x", u"\U0001F511"},
        {u"minlength: 007; maxlength: 0; max-consecutive: 0", 7, 0, 0, {}, {}, Printable},
        {u"maxlength: 2147483647", {}, 2147483647, {}, {}, {}, Printable},
    };
    for (const Valid& c : cases) {
        const SiteRulesParse parsed = SiteRules::Parse(c.text);
        ASSERT_TRUE(parsed.rules) << ToUtf8(c.text) << ": " << ToUtf8(parsed.error.message);
        const SiteRules& rules = *parsed.rules;
        EXPECT_EQ(rules.Text(), c.text);
        EXPECT_EQ(rules.MinLength(), c.minLength) << ToUtf8(c.text);
        EXPECT_EQ(rules.MaxLength(), c.maxLength) << ToUtf8(c.text);
        EXPECT_EQ(rules.MaxConsecutive(), c.maxConsecutive) << ToUtf8(c.text);
        ASSERT_EQ(rules.Requirements().size(), c.requirements.size()) << ToUtf8(c.text);
        for (std::size_t i = 0; i < c.requirements.size(); ++i) {
            EXPECT_EQ(rules.Requirements()[i].characters.Characters(), Sorted(c.requirements[i]))
                << ToUtf8(c.text) << " #" << i;
            EXPECT_EQ(rules.Requirements()[i].text, c.requirementTexts[i]) << ToUtf8(c.text);
        }
        EXPECT_EQ(rules.Allowed().Characters(), c.allowed) << ToUtf8(c.text);
        EXPECT_EQ(rules.Ignored(), c.ignored) << ToUtf8(c.text);
    }
}

TEST(SiteRulesParse, ErrorsNameTheKindAndThePosition) {
    using K = SiteRulesErrorKind;
    const struct {
        std::u16string text;
        K kind;
        int position;
    } cases[] = {
        {u"minlenght: 8", K::UnknownProperty, 1},
        {u"minlength: 8; max_length: 9", K::UnknownProperty, 15},
        {u"minlength 8", K::MissingColon, 11},
        {u"minlength", K::MissingColon, 10},
        {u"minlength: 8 maxlength: 9", K::MissingSemicolon, 14},
        {u"required: lower upper", K::MissingSemicolon, 17},
        {u"allowed: [ab]c", K::MissingSemicolon, 14},
        {u"required: [ab]]]", K::MissingSemicolon, 16},
        {u"minlength: 8,9", K::MissingSemicolon, 13},
        {u"minlength: 8.5", K::NotWholeNumber, 12},
        {u"minlength: -3", K::NotWholeNumber, 12},
        {u"maxlength: +3", K::NotWholeNumber, 12},
        {u"maxlength: eight", K::NotWholeNumber, 12},
        {u"minlength: ;", K::ExpectedNumber, 12},
        {u"minlength:", K::ExpectedNumber, 11},
        {u"max-consecutive: 2147483648", K::NumberTooLarge, 18},
        {u"maxlength: 99999999999999999999999", K::NumberTooLarge, 12},
        {u"required: lowercase", K::UnknownClass, 11},
        {u"required: lower, digits", K::UnknownClass, 18},
        {u"required: lower,", K::ExpectedClass, 17},
        {u"required: ;", K::ExpectedClass, 11},
        {u"allowed:", K::ExpectedClass, 9},
        {u"required: [abc", K::UnterminatedSet, 11},
        {u"allowed: lower; required: [ab", K::UnterminatedSet, 27},
        {u"required: []", K::EmptySet, 11},
        {u"required: [a-z]", K::MisplacedDash, 13},
        {u"required: [--]", K::MisplacedDash, 13},
        {u": 8", K::ExpectedProperty, 1},
        {u"required: lower; , digit", K::ExpectedProperty, 18},
        {u"[abc]", K::ExpectedProperty, 1},
        {u"minlength: 8; \u00a0maxlength: 9", K::UnknownProperty, 15},
    };
    for (const auto& c : cases) {
        const SiteRulesParse parsed = SiteRules::Parse(c.text);
        ASSERT_FALSE(parsed.rules) << ToUtf8(c.text);
        EXPECT_EQ(parsed.error.kind, c.kind) << ToUtf8(c.text) << ": " << ToUtf8(parsed.error.message);
        EXPECT_EQ(parsed.error.position, c.position)
            << ToUtf8(c.text) << ": " << ToUtf8(parsed.error.message);
        EXPECT_FALSE(parsed.error.message.empty());
    }
}

TEST(SiteRulesParse, MessagesQuoteWhatWasWritten) {
    const struct {
        std::u16string text;
        std::u16string message;
    } cases[] = {
        {u"minlenght: 8", u"unknown property 'minlenght'"},
        {u"required: Lowercase", u"unknown class 'Lowercase'"},
        {u"minlength 8", u"expected ':' after 'minlength'"},
        {u"minlength: 8 maxlength: 9", u"expected ';' after the value of 'minlength'"},
        {u"required: lower, [ab] upper", u"expected ',' or ';' after '[ab]'"},
        {u"minlength: 8.5", u"'8.5' is not a whole number"},
        {u"maxlength:;", u"expected a whole number after 'maxlength:'"},
        {u"required: [a-z]", u"'-' may only be the first character of a set"},
        {u"required: [abc", u"the set opened here has no closing ']'"},
    };
    for (const auto& c : cases) {
        const SiteRulesParse parsed = SiteRules::Parse(c.text);
        ASSERT_FALSE(parsed.rules) << ToUtf8(c.text);
        EXPECT_EQ(parsed.error.message, c.message) << ToUtf8(c.text);
    }
}

}  // namespace
}  // namespace kw
