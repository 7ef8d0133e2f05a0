#include <gtest/gtest.h>

#include <string>

#include "engine/CaseMapping.h"
#include "support/PassphraseOptions.h"
#include "support/StringHelpers.h"

namespace kw {
namespace {

TEST(CaseMapping, OneCharacterForOne) {
    const struct {
        char32_t c, upper, title;
    } cases[] = {
        {U'a', U'A', U'A'},
        {U'Z', U'Z', U'Z'},
        {U'-', U'-', U'-'},
        {U'é', U'É', U'É'},
        {U'ñ', U'Ñ', U'Ñ'},
        {U'č', U'Č', U'Č'},  // Latin Extended-A: every other code point
        {U'ÿ', U'Ÿ', U'Ÿ'},
        {U'ß', U'ß', U'ß'},    // its upper case is two letters, SS: kept, so no word grows or merges with one
        {U'ǆ', U'Ǆ', U'ǅ'},    // a digraph's title case is its own letter
        {U'ა', U'Ა', U'ა'},  // Georgian: upper case exists, title case is the letter itself
        {U'я', U'Я', U'Я'},
        {U'あ', U'あ', U'あ'},  // no case
        {U'的', U'的', U'的'},
        {U'\U00010428', U'\U00010400', U'\U00010400'},  // Deseret, outside the BMP
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpperCaseOf(c.c), c.upper) << static_cast<unsigned>(c.c);
        EXPECT_EQ(TitleCaseOf(c.c), c.title) << static_cast<unsigned>(c.c);
    }
}

TEST(CaseMapping, PassphraseCaseOfOneWord) {
    const struct {
        std::u16string text;
        std::size_t start;
        int wordCase;
        std::u16string expected;
    } cases[] = {
        {u"élève", 0, PassphraseTitle, u"Élève"},
        {u"élève", 0, PassphraseUpper, u"ÉLÈVE"},
        {u"élève", 0, PassphraseLower, u"élève"},
        {u"élève", 0, 7, u"élève"},                          // an unknown case changes nothing
        {u"abc-straße", 4, PassphraseUpper, u"abc-STRAßE"},  // only from start on
        {u"abc ", 4, PassphraseTitle, u"abc "},              // an empty word
        {u"\U00010428\U00010429", 0, PassphraseTitle, u"\U00010400\U00010429"},
        {u"\U00010428\U00010429", 0, PassphraseUpper, u"\U00010400\U00010401"},
        {u"あいこくしん", 0, PassphraseUpper, u"あいこくしん"},
        {u"ǆungla", 0, PassphraseTitle, u"ǅungla"},
    };
    for (const auto& c : cases) {
        std::u16string text = c.text;
        ApplyPassphraseCase(text, c.start, c.wordCase);
        EXPECT_EQ(text, c.expected) << ToUtf8(c.text) << " " << c.wordCase;
    }
}

}  // namespace
}  // namespace kw
