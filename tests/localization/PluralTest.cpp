// The plural rules of the interface languages and the choice of a form out of a counting text.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "support/MessageIds.h"
#include "support/MessageText.h"
#include "support/Plural.h"
#include "support/StringHelpers.h"

namespace kw {
namespace {

// Chosen to part rules that agree on small numbers. 21 and 22 against 11 and 12 tell the Russian
// last-digit rule from its exception for the teens, 111 repeats that with hundreds, and 1024 ends
// in 4, which is "few" in Russian but not in Czech.
constexpr std::array<long long, 11> Counts = {0, 1, 2, 5, 11, 12, 21, 22, 25, 111, 1024};

// The array is as long as Counts and is matched to it by position. A new count needs a new column
// in each row: a row left short still compiles and is filled up with form 0.
struct RuleCase {
    const char* language;
    std::int32_t languageId;
    int formCount;
    std::array<int, Counts.size()> forms;  // the form of each of Counts
};

//                0  1  2  5 11 12 21 22 25 111 1024
const RuleCase RuleCases[] = {
    {"English", 1033, 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {"German", 1031, 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {"Italian", 1040, 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {"Spanish", 3082, 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {"Portuguese", 2070, 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {"Portuguese, Brazil", 1046, 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {"French", 1036, 2, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {"French, Belgium", 2060, 2, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {"Czech", 1029, 3, {2, 0, 1, 2, 2, 2, 2, 2, 2, 2, 2}},
    {"Russian", 1049, 3, {2, 0, 1, 2, 2, 2, 0, 1, 2, 2, 1}},
    {"Japanese", 1041, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"Chinese Simplified", 2052, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"Chinese, Taiwan", 1028, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"unknown: English rules", 0x1000, 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
};

// Form numbers start at 0 and stay below the language's form count. An id without rules of its own
// follows English.
TEST(PluralForm, FollowsEachLanguagesRules) {
    for (const RuleCase& c : RuleCases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(PluralFormCount(c.languageId), c.formCount);
        for (std::size_t i = 0; i < Counts.size(); ++i) {
            EXPECT_EQ(PluralForm(c.languageId, Counts[i]), c.forms[i]) << "n = " << Counts[i];
            // The sign has no say in the form: -1 is singular in English just as 1 is.
            EXPECT_EQ(PluralForm(c.languageId, -Counts[i]), c.forms[i]) << "n = " << -Counts[i];
        }
    }
}

// The last two digits decide first: 1011 leaves 11 and 214 leaves 14, so both take form 2. With
// 101 and 104 they are 01 and 04, outside 11 to 14, and the last digit chooses forms 0 and 1.
TEST(PluralForm, RussianTeensAreManyWhateverTheirHundreds) {
    for (const long long n : {11LL, 12LL, 13LL, 14LL, 111LL, 112LL, 214LL, 1011LL}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(PluralForm(1049, n), 2);
    }
    EXPECT_EQ(PluralForm(1049, 101), 0);
    EXPECT_EQ(PluralForm(1049, 104), 1);
}

// A closed group is replaced by one of its forms and loses its braces and bars, while text outside
// groups, %d included, passes through. An empty form is valid, so {|s} gives nothing for form 0.
// An unclosed brace does not undo the groups before it.
TEST(ChoosePluralForm, PicksTheFormOfEveryGroup) {
    struct Case {
        std::u16string_view text;
        int form;
        std::u16string_view expected;
    };
    const Case cases[] = {
        {u"%d repeated {word|words} dropped.", 0, u"%d repeated word dropped."},
        {u"%d repeated {word|words} dropped.", 1, u"%d repeated words dropped."},
        // Every group follows the same form.
        {u"{Vynecháno|Vynechána|Vynecháno} %d {slovo|slova|slov}.", 1, u"Vynechána %d slova."},
        {u"{Vynecháno|Vynechána|Vynecháno} %d {slovo|slova|slov}.", 2, u"Vynecháno %d slov."},
        // A group short of forms gives its last one.
        {u"%d {word|words}", 2, u"%d words"},
        {u"%d {单词}", 0, u"%d 单词"},
        {u"%d {单词}", 1, u"%d 单词"},
        {u"{|s}", 0, u""},
        {u"{|s}", 1, u"s"},
        // Nothing to choose.
        {u"Only %d words.", 1, u"Only %d words."},
        {u"", 0, u""},
        // An unclosed brace stays as it is.
        {u"a {b|c", 1, u"a {b|c"},
        {u"{x|y} and {z", 0, u"x and {z"},
        {u"a } b", 0, u"a } b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text));
        EXPECT_EQ(ChoosePluralForm(c.text, c.form), c.expected) << ToUtf8(ChoosePluralForm(c.text, c.form));
    }
}

// Both hooks are emptied, so neither the texts nor the rules depend on what another test
// installed; the guards put the former hooks back at the end.
TEST(CountedText, UsesTheEnglishFormsUntilALanguageIsInstalled) {
    const SeamGuard texts = ReplaceTextLookup(nullptr);
    const SeamGuard textLanguage = ReplaceTextLanguage(nullptr);
    EXPECT_EQ(FormatText(CountedText(TextId::WordListDuplicates, 1), {u"1"}), u"1 repeated word dropped.");
    EXPECT_EQ(FormatText(CountedText(TextId::WordListDuplicates, 2), {u"2"}), u"2 repeated words dropped.");
    // The count that chooses the form is 2, the total, and not the 1 that was kept: the noun
    // follows the second number.
    EXPECT_EQ(FormatText(CountedText(TextId::ListKept, 2), {u"1", u"2"}), u"1 of 2 passwords kept.");
}

// The lookup returns the same three letters for any id, so the result shows the form directly: 21
// gives form 0 and a, 22 gives form 1 and b, 25 gives form 2 and c.
TEST(CountedText, FollowsTheInstalledLanguage) {
    const SeamGuard texts = ReplaceTextLookup([](int) { return std::u16string(u"{a|b|c}"); });
    std::int32_t languageId = 1049;
    // Captured by reference, so the later change to 1036 counts from the next call. French takes 0
    // as singular, hence a. The variable is declared before the guard and so outlives the hook
    // that reads it.
    const SeamGuard textLanguage = ReplaceTextLanguage([&languageId] { return languageId; });
    EXPECT_EQ(CountedText(TextId::WordListDuplicates, 21), u"a");
    EXPECT_EQ(CountedText(TextId::WordListDuplicates, 22), u"b");
    EXPECT_EQ(CountedText(TextId::WordListDuplicates, 25), u"c");
    languageId = 1036;
    EXPECT_EQ(CountedText(TextId::WordListDuplicates, 0), u"a");
}

}  // namespace
}  // namespace kw
