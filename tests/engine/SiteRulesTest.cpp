#include <gtest/gtest.h>

#include <algorithm>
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
    std::u16string ignored{};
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
        // A set of the space alone makes it a member; beside other characters it is left out.
        {u"required: [ ]", {}, {}, {}, {u" "}, {u"[ ]"}, u" "},
        {u"allowed: [a b]", {}, {}, {}, {}, {}, u"ab"},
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

// The rules in a few words: "minlength 12; required upper; allowed upper, lower".
std::string DescribeSet(const AsciiSet& set) {
    const std::u16string all = set.Characters();
    std::u16string rest = all;
    std::vector<std::string> parts;
    const auto take = [&](const char* name, char16_t first, char16_t last, bool special) {
        std::u16string members;
        for (char16_t c = u'!'; c <= u'~'; ++c) {
            const bool alnum =
                (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
            if (special ? !alnum : (c >= first && c <= last)) members += c;
        }
        for (char16_t c : members)
            if (all.find(c) == std::u16string::npos) return;
        parts.emplace_back(name);
        for (char16_t c : members) rest.erase(std::remove(rest.begin(), rest.end(), c), rest.end());
    };
    take("upper", u'A', u'Z', false);
    take("lower", u'a', u'z', false);
    take("digit", u'0', u'9', false);
    take("special", 0, 0, true);
    if (parts.size() == 4) parts = {"ascii-printable"};
    if (!rest.empty()) parts.push_back("[" + ToUtf8(rest) + "]");
    if (parts.empty()) return "nothing";
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : ", ") + part;
    return out;
}

std::string Describe(const SiteRulesParse& parsed) {
    if (!parsed.rules)
        return "error " + std::to_string(parsed.error.position) + ": " + ToUtf8(parsed.error.message);
    const SiteRules& rules = *parsed.rules;
    std::string out;
    const auto add = [&out](const std::string& part) { out += (out.empty() ? "" : "; ") + part; };
    if (rules.MinLength()) add("minlength " + std::to_string(*rules.MinLength()));
    if (rules.MaxLength()) add("maxlength " + std::to_string(*rules.MaxLength()));
    if (rules.MaxConsecutive()) add("max-consecutive " + std::to_string(*rules.MaxConsecutive()));
    for (const SiteRequirement& requirement : rules.Requirements())
        add("required " + DescribeSet(requirement.characters));
    add("allowed " + DescribeSet(rules.Allowed()));
    return out;
}

// The inputs of the two public test suites of the rules language that read whole rules: the tests of
// 1Password's password-rules-parser (github.com/1Password/password-rules-parser, src/lib.rs, MIT or
// Apache-2.0) and the suite that its apple_suite module carries from the rules file's own repository
// (apple/password-manager-resources, issue 98, MIT). Beside each: the page reading, which is what the
// rules file's own parser reads (compared with it when this table was made), then the typed reading.
struct Readings {
    std::u16string text;
    std::string page;
    std::string typed;
};

TEST(SiteRulesParse, ReadsThePublicSuitesInBothReadings) {
    const Readings cases[] = {
        // 1Password's own tests.
        {u"", "allowed ascii-printable", "allowed ascii-printable"},
        {u"allowed:;", "allowed ascii-printable",
         "error 9: expected a class (upper, lower, digit, special, ascii-printable, unicode) or a set of "
         "characters in [ ]"},
        {u"allowed: digit, special;", "allowed digit, special", "allowed digit, special"},
        {u"max-consecutive:;minlength:;maxlength:;", "allowed ascii-printable",
         "error 17: expected a whole number after 'max-consecutive:'"},
        {u"allowed:[];", "allowed ascii-printable", "error 9: the set has no character"},
        {u"maxlength:50;max-consecutive:40;minlength:10;max-consecutive:30;minlength:12;maxlength:20;",
         "minlength 12; maxlength 20; max-consecutive 30; allowed ascii-printable",
         "minlength 12; maxlength 20; max-consecutive 30; allowed ascii-printable"},
        {u"allowed: [-]]; required: [[]]; allowed:[-];", "required [[]]; allowed [-[]]",
         "required [[]]; allowed [-[]]"},
        {u"allowed: [a-];", "allowed [a]", "error 12: '-' may only be the first character of a set"},
        {u"allowed: []a];", "allowed ascii-printable", "error 10: the set has no character"},
        {u"allowed:special;max-consecutive:3;required: upper, digit, ['*/];allowed: [abc], "
         u"digit,special;minlength:20;",
         "minlength 20; max-consecutive 3; required upper, digit, ['*/]; allowed upper, digit, special, "
         "[abc]",
         "minlength 20; max-consecutive 3; required upper, digit, ['*/]; allowed upper, digit, special, "
         "[abc]"},
        {u"allowed: [供应A商B责任C进展];", "allowed [ABC]", "allowed [ABC]"},
        {u"allowed: [abcdefghijklmnopqrstuvwxyz], upper, digit, ascii-printable, special, unicode;",
         "allowed ascii-printable", "allowed ascii-printable"},
        {u"allowed: lower; allowed: [ABCDEFGHIJKLMNOPQRSTUVWXYZ]; allowed: special; allowed: [0123456789]; "
         u"allowed: ascii-printable;",
         "allowed ascii-printable", "allowed ascii-printable"},
        {u"allowed: lower; required: upper", "required upper; allowed upper, lower",
         "required upper; allowed upper, lower"},
        {u"required: upper, lower; required: digit; allowed: digit; allowed: upper;",
         "required upper, lower; required digit; allowed upper, lower, digit",
         "required upper, lower; required digit; allowed upper, lower, digit"},
        // The suite from the rules file's repository.
        {u"    required: upper", "required upper; allowed upper", "required upper; allowed upper"},
        {u"    required: upper;", "required upper; allowed upper", "required upper; allowed upper"},
        {u"    required: upper             ", "required upper; allowed upper",
         "required upper; allowed upper"},
        {u"required:upper", "required upper; allowed upper", "required upper; allowed upper"},
        {u"required:     upper", "required upper; allowed upper", "required upper; allowed upper"},
        {u"required: uPPeR", "required upper; allowed upper", "required upper; allowed upper"},
        {u"allowed:upper", "allowed upper", "allowed upper"},
        {u"allowed:     upper", "allowed upper", "allowed upper"},
        {u"required: upper, [AZ];", "required upper; allowed upper", "required upper; allowed upper"},
        {u"required: upper; allowed: upper; allowed: lower", "required upper; allowed upper, lower",
         "required upper; allowed upper, lower"},
        {u"max-consecutive:      5", "max-consecutive 5; allowed ascii-printable",
         "max-consecutive 5; allowed ascii-printable"},
        {u"max-consecutive:5", "max-consecutive 5; allowed ascii-printable",
         "max-consecutive 5; allowed ascii-printable"},
        {u"      max-consecutive:5", "max-consecutive 5; allowed ascii-printable",
         "max-consecutive 5; allowed ascii-printable"},
        {u"max-consecutive: 5; max-consecutive: 3", "max-consecutive 3; allowed ascii-printable",
         "max-consecutive 3; allowed ascii-printable"},
        {u"max-consecutive: 3; max-consecutive: 5", "max-consecutive 3; allowed ascii-printable",
         "max-consecutive 3; allowed ascii-printable"},
        {u"max-consecutive: 3; max-consecutive: 1; max-consecutive: 5",
         "max-consecutive 1; allowed ascii-printable", "max-consecutive 1; allowed ascii-printable"},
        {u"required: ascii-printable; max-consecutive: 5; max-consecutive: 3",
         "max-consecutive 3; required ascii-printable; allowed ascii-printable",
         "max-consecutive 3; required ascii-printable; allowed ascii-printable"},
        {u"required: [*&^]; allowed: upper", "required [&*^]; allowed upper, [&*^]",
         "required [&*^]; allowed upper, [&*^]"},
        {u"required: [*&^ABC]; allowed: upper", "required [&*ABC^]; allowed upper, [&*^]",
         "required [&*ABC^]; allowed upper, [&*^]"},
        {u"required: unicode; required: digit",
         "required ascii-printable; required digit; allowed ascii-printable",
         "required ascii-printable; required digit; allowed ascii-printable"},
        {u"required: ; required: upper", "required upper; allowed upper",
         "error 11: expected a class (upper, lower, digit, special, ascii-printable, unicode) or a set of "
         "characters in [ ]"},
        {u"allowed: [供应商责任进展]", "allowed ascii-printable", "allowed nothing"},
        {u"allowed: [供应A商B责任C进展]", "allowed [ABC]", "allowed [ABC]"},
        {u"required: upper; allowed: upper; allowed: lower; minlength: 12; maxlength: 73;",
         "minlength 12; maxlength 73; required upper; allowed upper, lower",
         "minlength 12; maxlength 73; required upper; allowed upper, lower"},
        {u"required: upper; allowed: upper; allowed: lower; maxlength: 73; minlength: 12;",
         "minlength 12; maxlength 73; required upper; allowed upper, lower",
         "minlength 12; maxlength 73; required upper; allowed upper, lower"},
        {u"required: upper; allowed: upper; allowed: lower; maxlength: 73",
         "maxlength 73; required upper; allowed upper, lower",
         "maxlength 73; required upper; allowed upper, lower"},
        {u"required: upper; allowed: upper; allowed: lower; minlength: 12;",
         "minlength 12; required upper; allowed upper, lower",
         "minlength 12; required upper; allowed upper, lower"},
        {u"minlength: 12; minlength: 7; minlength: 23", "minlength 23; allowed ascii-printable",
         "minlength 23; allowed ascii-printable"},
        {u"minlength: 12; maxlength: 17; minlength: 10",
         "minlength 12; maxlength 17; allowed ascii-printable",
         "minlength 12; maxlength 17; allowed ascii-printable"},
        {u"allowed: upper,,", "allowed ascii-printable",
         "error 16: expected a class (upper, lower, digit, special, ascii-printable, unicode) or a set of "
         "characters in [ ]"},
        {u"allowed: upper,;", "allowed ascii-printable",
         "error 16: expected a class (upper, lower, digit, special, ascii-printable, unicode) or a set of "
         "characters in [ ]"},
        {u"allowed: upper [a]", "allowed ascii-printable", "error 16: expected ',' or ';' after 'upper'"},
        {u"dummy: upper", "allowed ascii-printable", "error 1: unknown property 'dummy'"},
        {u"upper: lower", "allowed ascii-printable", "error 1: unknown property 'upper'"},
        {u"max-consecutive: [ABC]", "allowed ascii-printable",
         "error 18: expected a whole number after 'max-consecutive:'"},
        {u"max-consecutive: upper", "allowed ascii-printable", "error 18: 'upper' is not a whole number"},
        {u"max-consecutive: 1+1", "allowed ascii-printable", "error 18: '1+1' is not a whole number"},
        {u"max-consecutive: 供", "allowed ascii-printable", "error 18: '供' is not a whole number"},
        {u"required: 1", "allowed ascii-printable", "error 11: unknown class '1'"},
        {u"required: 1+1", "allowed ascii-printable", "error 11: unknown class '1+1'"},
        {u"required: 供", "allowed ascii-printable", "error 11: unknown class '供'"},
        {u"required: A", "allowed ascii-printable", "error 11: unknown class 'A'"},
        {u"required: required: upper", "allowed ascii-printable", "error 11: unknown class 'required'"},
        {u"allowed: 1", "allowed ascii-printable", "error 10: unknown class '1'"},
        {u"allowed: 1+1", "allowed ascii-printable", "error 10: unknown class '1+1'"},
        {u"allowed: 供", "allowed ascii-printable", "error 10: unknown class '供'"},
        {u"allowed: A", "allowed ascii-printable", "error 10: unknown class 'A'"},
        {u"allowed: allowed: upper", "allowed ascii-printable", "error 10: unknown class 'allowed'"},
        {u"required:         digit           ;                        required: [-]];",
         "required digit; required [-]]; allowed digit, [-]]",
         "required digit; required [-]]; allowed digit, [-]]"},
        {u"required:         digit           ;                    required: [-ABC]];",
         "required digit; required [-ABC]]; allowed digit, [-ABC]]",
         "required digit; required [-ABC]]; allowed digit, [-ABC]]"},
        {u"required:         digit           ;                    required: [-];",
         "required digit; required [-]; allowed digit, [-]",
         "required digit; required [-]; allowed digit, [-]"},
        {u"required:         digit           ;                    required: []];",
         "required digit; required []]; allowed digit, []]",
         "required digit; required []]; allowed digit, []]"},
        {u"required:         digit           ;                        required: [a-];",
         "required digit; required [a]; allowed digit, [a]",
         "error 72: '-' may only be the first character of a set"},
        {u"required:         digit           ;                        required: []-];",
         "allowed ascii-printable", "error 70: the set has no character"},
        {u"required:         digit           ;                        required: [--];",
         "required digit; required [-]; allowed digit, [-]",
         "error 72: '-' may only be the first character of a set"},
        {u"required:         digit           ;                        required: [-a--------];",
         "required digit; required [-a]; allowed digit, [-a]",
         "error 73: '-' may only be the first character of a set"},
        {u"required:         digit           ;                        required: [-a--------] ];",
         "allowed ascii-printable", "error 73: '-' may only be the first character of a set"},
        {u"required: [abcdefghijklmnopqrstuvwxyz]", "required lower; allowed lower",
         "required lower; allowed lower"},
        {u"required: [abcdefghijklmnopqrstuvwxy]",
         "required [abcdefghijklmnopqrstuvwxy]; allowed [abcdefghijklmnopqrstuvwxy]",
         "required [abcdefghijklmnopqrstuvwxy]; allowed [abcdefghijklmnopqrstuvwxy]"},
    };
    for (const Readings& c : cases) {
        EXPECT_EQ(Describe(SiteRules::Parse(c.text, SiteRulesReading::Page)), c.page) << ToUtf8(c.text);
        EXPECT_EQ(Describe(SiteRules::Parse(c.text)), c.typed) << ToUtf8(c.text);
    }
}

// Where the two readings part: the page reading drops what browsers drop and says what, and where.
TEST(SiteRulesParse, PageReadingSaysWhatItDrops) {
    using W = SiteRulesWarningKind;
    const struct {
        std::u16string text;
        std::string reading;
        W kind;
        int position;
        std::u16string message;
    } cases[] = {
        {u"required: ; required: upper", "required upper; allowed upper", W::EmptyValue, 11,
         u"'required:' has no value and is ignored"},
        {u"minlength: ; maxlength: 12", "maxlength 12; allowed ascii-printable", W::EmptyValue, 12,
         u"'minlength:' has no value and is ignored"},
        {u"required: upper, ; minlength: 8", "minlength 8; allowed ascii-printable", W::PropertyDropped, 18,
         u"'required: upper,' is ignored: expected a class (upper, lower, digit, special, ascii-printable, "
         u"unicode) or a set of characters in [ ]"},
        {u"minlength: 8; required: digit,", "minlength 8; allowed ascii-printable", W::PropertyDropped, 31,
         u"'required: digit,' is ignored: expected a class (upper, lower, digit, special, ascii-printable, "
         u"unicode) or a set of characters in [ ]"},
        {u"maxlength: 0; max-consecutive: 0; required: digit", "required digit; allowed digit", W::ZeroNumber,
         12, u"'maxlength: 0' is ignored: browsers read 0 as no value"},
        {u"maxlength: 99999999999", "maxlength 2147483647; allowed ascii-printable", W::ZeroNumber, 0, u""},
        {u"required: [a-]", "required [a]; allowed [a]", W::DashIgnored, 13,
         u"'-' is ignored: it may only be the first character of a set"},
        {u"minlength: 10 ; maxlength: 12", "maxlength 12; allowed ascii-printable", W::PropertyDropped, 14,
         u"'minlength: 10' is ignored: expected ';' right after the number"},
        {u"maxlength: 12; minlength", "maxlength 12; allowed ascii-printable", W::PropertyDropped, 25,
         u"'minlength' is ignored: expected ':' right after 'minlength'"},
        {u"minlength: 8;; maxlength: 12", "minlength 8; allowed ascii-printable", W::RestIgnored, 14,
         u"expected a property name: the rules from here on are ignored"},
        {u"MINLENGTH: 10", "allowed ascii-printable", W::AllIgnored, 1,
         u"the rules are ignored as a whole, as browsers ignore them: property names are lower case: "
         u"'MINLENGTH'"},
        {u"minlength : 10; required: digit", "allowed ascii-printable", W::AllIgnored, 10,
         u"the rules are ignored as a whole, as browsers ignore them: expected ':' right after 'minlength'"},
        {u"required: digit; minlength: 8.5", "allowed ascii-printable", W::AllIgnored, 29,
         u"the rules are ignored as a whole, as browsers ignore them: '8.5' is not a whole number"},
        {u"required: [\u00e4\u00f6\u00fc]; allowed: digit", "allowed digit", W::EmptyRequirement, 11,
         u"'required: [\u00e4\u00f6\u00fc]' is ignored: it names no printable ASCII character"},
        {u"required: []; required: lower", "required lower; allowed lower", W::EmptyRequirement, 11,
         u"'required: []' is ignored: it names no printable ASCII character"},
        {u"required: lower, [ab", "required lower; allowed lower", W::PropertyDropped, 18,
         u"the set opened here has no closing ']' and is ignored"},
    };
    for (const auto& c : cases) {
        const SiteRulesParse parsed = SiteRules::Parse(c.text, SiteRulesReading::Page);
        EXPECT_EQ(Describe(parsed), c.reading) << ToUtf8(c.text);
        if (c.message.empty()) {
            EXPECT_TRUE(parsed.warnings.empty()) << ToUtf8(c.text);
            continue;
        }
        ASSERT_FALSE(parsed.warnings.empty()) << ToUtf8(c.text);
        EXPECT_EQ(parsed.warnings[0].kind, c.kind) << ToUtf8(c.text);
        EXPECT_EQ(parsed.warnings[0].position, c.position) << ToUtf8(c.text);
        EXPECT_EQ(parsed.warnings[0].message, c.message) << ToUtf8(c.text);
        // The typed reading refuses each of these with its position, or reads it as written.
        const SiteRulesParse typed = SiteRules::Parse(c.text);
        EXPECT_NE(Describe(typed), c.reading) << ToUtf8(c.text);
        EXPECT_TRUE(typed.warnings.empty());
    }
    // max-consecutive: 0 says so too, after maxlength.
    EXPECT_EQ(SiteRules::Parse(u"maxlength: 0; max-consecutive: 0", SiteRulesReading::Page).warnings.size(),
              2u);
}

TEST(SiteRulesParse, TheSpaceOnlyWhenASetNamesItAlone) {
    for (const SiteRulesReading reading : {SiteRulesReading::Typed, SiteRulesReading::Page}) {
        const SiteRulesParse alone = SiteRules::Parse(u"required: [ ]; minlength: 4", reading);
        ASSERT_TRUE(alone.rules);
        EXPECT_EQ(alone.rules->Allowed().Characters(), u" ");
        EXPECT_FALSE(alone.rules->SpaceLeftOut());
        const SiteRulesParse beside = SiteRules::Parse(u"required: [!# ]; allowed: special", reading);
        ASSERT_TRUE(beside.rules);
        EXPECT_FALSE(beside.rules->Allowed().Has(u' '));
        EXPECT_TRUE(beside.rules->SpaceLeftOut());
        EXPECT_EQ(beside.rules->Requirements()[0].characters.Characters(), u"!#");
        // The classes never hold it, and say nothing of it.
        const SiteRulesParse classes =
            SiteRules::Parse(u"allowed: ascii-printable, special, unicode", reading);
        EXPECT_FALSE(classes.rules->Allowed().Has(u' '));
        EXPECT_FALSE(classes.rules->SpaceLeftOut());
    }
}

}  // namespace
}  // namespace kw
