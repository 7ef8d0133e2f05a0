#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "FakeRandom.h"
#include "engine/CaseMapping.h"
#include "engine/Entropy.h"
#include "engine/PassphraseRequest.h"
#include "engine/PassphraseWords.h"
#include "engine/PasswordGenerator.h"
#include "support/PassphraseLists.h"
#include "support/StringHelpers.h"
#include "support/WordListFile.h"

namespace kw {
namespace {

int IndexOf(const WordList& list, std::string_view word) {
    for (int i = 0; i < list.Size(); ++i)
        if (list.Utf8Word(i) == word) return i;
    ADD_FAILURE() << word << " is not in the list";
    return 0;
}

// The probability that Draw(0, r - 1) gives k, from the fake source's own inverse of Draw.
double DrawP(std::uint32_t k, std::uint32_t r) {
    const std::uint64_t next = k + 1 == r ? std::uint64_t{1} << 32 : test::ValueFor(k + 1, 0, r - 1);
    return static_cast<double>(next - test::ValueFor(k, 0, r - 1)) / 4294967296.0;
}

double DrawShannon(std::uint32_t r) {
    double h = 0;
    for (std::uint32_t k = 0; k < r; ++k) h -= DrawP(k, r) * std::log2(DrawP(k, r));
    return h;
}

PassphraseOptions OwnList(std::string_view words, int n, std::u16string separator, int wordCase, bool digit) {
    PassphraseOptions options{n, std::move(separator), wordCase, digit};
    options.ownList = ParseWordList(words, u"").list;
    EXPECT_NE(options.ownList, nullptr) << words;
    return options;
}

TEST(BuiltInWordLists, EachTableIsItsList) {
    const struct {
        std::string_view code;
        int size;
        std::string_view first, last;
    } lists[] = {
        {"en", 7776, "abacus", "zoom"},
        {"de", 7776, "aalen", "zyste"},
        {"pt", 7776, "abacate", "triplica"},
        {"fr", 2048, "abaisser", "zoologie"},
        {"it", 2048, "abaco", "zuppa"},
        {"es", 2048, "ábaco", "zurdo"},
        {"cs", 2048, "abdikace", "zvyk"},
        {"ja", 2048, "あいこくしん", "われる"},
        {"zh", 2048, "的", "歇"},
        {"zh-Hant", 2048, "的", "歇"},
    };
    ASSERT_EQ(std::size(lists), PassphraseLists.size());
    for (std::size_t i = 0; i < std::size(lists); ++i) {
        const auto& expected = lists[i];
        SCOPED_TRACE(expected.code);
        ASSERT_EQ(PassphraseLists[i].code, expected.code);
        const WordList& list = BuiltInWordList(i);
        EXPECT_EQ(FindBuiltInWordList(expected.code), &list);
        ASSERT_EQ(list.Size(), expected.size);
        EXPECT_EQ(list.Id(), i + 1);
        EXPECT_EQ(list.Utf8Word(0), expected.first);
        EXPECT_EQ(list.Utf8Word(list.Size() - 1), expected.last);
        std::size_t longest = 0;
        for (const int wordCase : {PassphraseLower, PassphraseTitle, PassphraseUpper}) {
            std::set<std::u16string> distinct;
            for (int k = 0; k < list.Size(); ++k) {
                std::u16string word = list.Word(k);
                ASSERT_FALSE(word.empty()) << k;
                // No blank (the ideographic space included), digit or control character inside a word.
                for (const char16_t c : word)
                    ASSERT_TRUE(c > u' ' && !(c >= u'0' && c <= u'9') && c != u'\u3000') << ToUtf8(word);
                const std::size_t length = word.size();
                ApplyPassphraseCase(word, 0, wordCase);
                ASSERT_EQ(word.size(), length);
                longest = std::max(longest, length);
                distinct.insert(word);
            }
            // In every case each word stays one of its own, so a word gives exactly its draw's bits.
            EXPECT_EQ(distinct.size(), static_cast<std::size_t>(list.Size())) << wordCase;
        }
        EXPECT_EQ(static_cast<std::size_t>(list.LongestWord()), longest);
    }
}

TEST(PassphraseListCatalog, CodesAndDefaults) {
    EXPECT_EQ(FindPassphraseList("en"), 0);
    EXPECT_EQ(FindPassphraseList("zh-Hant"), 9);
    EXPECT_EQ(FindPassphraseList("ZH-hant"), 9);
    EXPECT_EQ(FindPassphraseList("zh"), 8);
    EXPECT_EQ(FindPassphraseList("pt-BR"), -1);
    EXPECT_EQ(FindPassphraseList(""), -1);
    EXPECT_EQ(FindBuiltInWordList("ru"), nullptr);
    // The interface languages: their own list where one may be a default, English for the others.
    const std::pair<int, std::string_view> defaults[] = {
        {1029, "cs"}, {1033, "en"}, {1036, "fr"}, {1040, "it"}, {1041, "en"}, {1049, "en"}, {2052, "en"},
        {2070, "pt"}, {1046, "pt"}, {1031, "de"}, {3082, "es"}, {1028, "en"}, {0, "en"},
    };
    for (const auto& [language, code] : defaults)
        EXPECT_EQ(DefaultPassphraseListFor(language), code) << language;
    for (const auto& list : PassphraseLists)
        EXPECT_EQ(list.mayBeDefault, list.code != "ja" && list.code != "zh" && list.code != "zh-Hant");
}

class ListPassphrase : public ::testing::Test {
protected:
    std::u16string Make(const PassphraseOptions& options) { return generator.GeneratePassphrase(options); }
    void QueueWords(const WordList& from, const std::vector<std::string_view>& words) {
        const auto last = static_cast<std::uint32_t>(from.Size() - 1);
        for (const auto w : words)
            fake.streams.Draws(PoolPassphraseWord, 0, last, {static_cast<std::uint32_t>(IndexOf(from, w))});
    }

    test::FakeRandom fake;
    test::FakeHost host;
    test::FakeList list;
    PasswordGenerator generator{host.Hooks()};
};

TEST_F(ListPassphrase, WordsOfTheChosenListInItsCase) {
    const struct {
        std::string list;
        std::vector<std::string_view> words;
        std::u16string separator;
        int wordCase;
        std::u16string expected;
    } cases[] = {
        {"fr", {"élève", "zoologie"}, u" ", PassphraseTitle, u"Élève Zoologie"},
        {"fr", {"élève", "académie"}, u"-", PassphraseUpper, u"ÉLÈVE-ACADÉMIE"},
        {"es", {"ábaco", "acción"}, u".", PassphraseUpper, u"ÁBACO.ACCIÓN"},
        {"de", {"aalen", "zyste"}, u" ", PassphraseTitle, u"Aalen Zyste"},
        {"cs", {"abdikace", "zvyk"}, u"", PassphraseLower, u"abdikacezvyk"},
        {"ja",
         {"あいこくしん", "われる"},
         u"\u3000",
         PassphraseUpper,
         u"あいこくしん\u3000われる"},  // no case
        {"zh", {"的", "歇"}, u"", PassphraseTitle, u"的歇"},
        {"ZH-HANT", {"的", "歇"}, u" ", PassphraseLower, u"的 歇"},
    };
    for (const auto& c : cases) QueueWords(*FindBuiltInWordList(c.list), c.words);
    for (const auto& c : cases) {
        PassphraseOptions options{2, c.separator, c.wordCase, false};
        options.list = c.list;
        EXPECT_EQ(Make(options), c.expected) << ToUtf8(c.expected);
    }
}

TEST_F(ListPassphrase, AnUnknownListMakesNothing) {
    PassphraseOptions options;
    options.list = "xx";
    list.lines = {u"old"};
    EXPECT_EQ(generator.GeneratePassphrase(options, &list, 10), u"");
    EXPECT_TRUE(list.lines.empty());
    const EntropyResult r = EntropyOfPassphrase(options);
    EXPECT_EQ(r.shannon, 0.0);
    EXPECT_EQ(LongestPassphrase(options), 0u);
}

// Three words over constant data, as an own list is drawn from: every value of v gives the word Draw
// gives it, the first value of each share the word, the value below it the word before.
TEST_F(ListPassphrase, EveryWordOfASmallListTakesItsShare) {
    static const char text[] = "one\ntwo\nthree\n";
    static const std::uint32_t starts[] = {0, 4, 8, 14};
    PassphraseOptions options{1, u" ", PassphraseLower, false};
    options.ownList = std::make_shared<const WordList>(100, text, sizeof text - 1, starts, 3, 5, true);
    const std::u16string words[] = {u"one", u"two", u"three"};
    std::vector<std::uint32_t> values = {0};
    for (std::uint32_t k = 1; k < 3; ++k)
        values.insert(values.end(), {test::ValueFor(k, 0, 2) - 1, test::ValueFor(k, 0, 2)});
    values.push_back(0xFFFFFFFFu);
    fake.streams.Values(PoolPassphraseWord, values);
    EXPECT_EQ(Make(options), words[0]);
    for (std::size_t k = 1; k < 3; ++k) {
        EXPECT_EQ(Make(options), words[k - 1]) << k;
        EXPECT_EQ(Make(options), words[k]) << k;
    }
    EXPECT_EQ(Make(options), words[2]);
    // 2^32 = 3 * 1,431,655,765 + 1: the shares differ by one value at most.
    EXPECT_EQ(test::ValueFor(1, 0, 2), 1431655766u);
    EXPECT_EQ(test::ValueFor(2, 0, 2) - test::ValueFor(1, 0, 2), 1431655765u);
    // The own list wins over the code.
    options.list = "xx";
    EXPECT_FALSE(Make(options).empty());
}

TEST(ListPassphraseEntropy, WordsTimesLog2OfTheListSize) {
    for (const auto& info : PassphraseLists) {
        SCOPED_TRACE(info.code);
        const WordList& list = *FindBuiltInWordList(info.code);
        const double word = DrawShannon(static_cast<std::uint32_t>(list.Size()));
        for (const int wordCase : {PassphraseLower, PassphraseTitle, PassphraseUpper}) {
            PassphraseOptions options{6, u" ", wordCase, false};
            options.list = std::string(info.code);
            const EntropyResult r = EntropyOfPassphrase(options);
            EXPECT_TRUE(r.exact);
            EXPECT_NEAR(r.shannon, 6 * word, 1e-9);
        }
    }
    PassphraseOptions options{6, u" ", PassphraseLower, false};
    options.list = "fr";
    EXPECT_NEAR(EntropyOfPassphrase(options).shannon, 66.0, 1e-9);  // 2,048 words: a draw is exactly uniform
    EXPECT_NEAR(EntropyOfPassphrase(options).minEntropy, 66.0, 1e-9);
    options.list = "de";
    EXPECT_NEAR(EntropyOfPassphrase(options).shannon, 77.5489, 1e-4);
}

// Joined without a separator, the Spanish list's words can be read in two ways ("asa" + "do..." or
// "asado..."): a lower bound, below the figure with a separator. Every other list stays exact.
TEST(ListPassphraseEntropy, WordsThatStartOthersGiveALowerBoundWithoutSeparator) {
    for (const auto& info : PassphraseLists) {
        PassphraseOptions joined{6, u"", PassphraseLower, false};
        joined.list = std::string(info.code);
        PassphraseOptions spaced{6, u" ", PassphraseLower, false};
        spaced.list = joined.list;
        const EntropyResult r = EntropyOfPassphrase(joined);
        EXPECT_EQ(r.exact, info.code != "es") << info.code;
        if (info.code == "es") {
            EXPECT_LT(r.shannon, EntropyOfPassphrase(spaced).shannon);
            EXPECT_GT(r.shannon, 60.0);
        } else {
            EXPECT_DOUBLE_EQ(r.shannon, EntropyOfPassphrase(spaced).shannon) << info.code;
        }
    }
}

TEST(LongestPassphrase, FromTheListsLongestWord) {
    const auto longest = [](std::string list, int words, std::u16string separator, bool digit) {
        PassphraseOptions options{words, std::move(separator), PassphraseUpper, digit};
        options.list = std::move(list);
        return LongestPassphrase(options);
    };
    EXPECT_EQ(longest("en", 6, u" ", false), 6u * 9 + 5);
    EXPECT_EQ(longest("en", 6, u" ", true), 6u * 9 + 5 + 1);
    EXPECT_EQ(longest("zh", 6, u"", false), 6u);
    EXPECT_EQ(longest("ja", 20, u"\U0001F511", true), 20u * 7 + 19 * 2 + 1);
    EXPECT_EQ(longest("en", 21, u" ", false), 0u);
    PassphraseOptions options{6, u" ", PassphraseLower, false};
    options.list = "de";
    EXPECT_EQ(PassphraseRequest(options).LongestLine(), 6u * 8 + 5);  // the List page's memory estimate
    EXPECT_EQ(longest("en", 6, u"ab", false), 0u);
}

// ---- own lists

// "Apple" and "apple" are one word in Title and UPPER case: the phrase is made of two outcomes, APPLE with
// the two draws' probability and PEAR, and the figure says so, exactly.
TEST_F(ListPassphrase, CasingThatMakesTwoWordsOneIsCounted) {
    const double p0 = DrawP(0, 3), p1 = DrawP(1, 3), p2 = DrawP(2, 3);
    const double merged = -(p0 + p1) * std::log2(p0 + p1) - p2 * std::log2(p2);
    for (const int wordCase : {PassphraseLower, PassphraseTitle, PassphraseUpper}) {
        const EntropyResult r =
            EntropyOfPassphrase(OwnList("Apple\napple\npear\n", 4, u" ", wordCase, false));
        EXPECT_TRUE(r.exact);
        EXPECT_NEAR(r.shannon, 4 * (wordCase == PassphraseLower ? DrawShannon(3) : merged), 1e-9) << wordCase;
        EXPECT_NEAR(r.minEntropy, wordCase == PassphraseLower ? -4 * std::log2(p0) : -4 * std::log2(p0 + p1),
                    1e-9);
    }
    fake.streams.Draws(PoolPassphraseWord, 0, 2, {0, 1, 2});
    EXPECT_EQ(Make(OwnList("Apple\napple\npear\n", 3, u" ", PassphraseUpper, false)), u"APPLE APPLE PEAR");
}

// Joined without a separator, "a" + "ba" and "ab" + "a" are one phrase: the figure is a lower bound, and
// stays below the entropy of the phrases themselves, enumerated.
TEST(OwnListEntropy, WordsThatStartOthersGiveALowerBoundWithoutSeparator) {
    const std::u16string words[] = {u"a", u"ab", u"b", u"ba"};
    std::map<std::u16string, double> phrases;
    for (std::uint32_t i = 0; i < 4; ++i)
        for (std::uint32_t k = 0; k < 4; ++k) phrases[words[i] + words[k]] += DrawP(i, 4) * DrawP(k, 4);
    double h = 0;
    for (const auto& [phrase, p] : phrases) h -= p * std::log2(p);
    ASSERT_LT(h, 4.0);  // two draws give 4 bits; some phrases coincide

    const EntropyResult joined =
        EntropyOfPassphrase(OwnList("a\nab\nb\nba\n", 2, u"", PassphraseLower, false));
    EXPECT_FALSE(joined.exact);
    EXPECT_LE(joined.shannon, h + 1e-9);
    EXPECT_GT(joined.shannon, 2.0);
    const EntropyResult spaced =
        EntropyOfPassphrase(OwnList("a\nab\nb\nba\n", 2, u" ", PassphraseLower, false));
    EXPECT_TRUE(spaced.exact);
    EXPECT_NEAR(spaced.shannon, 4.0, 1e-9);
    // A separator inside a word splits it the same way.
    EXPECT_FALSE(EntropyOfPassphrase(OwnList("a-b\na\nb\nc\n", 3, u"-", PassphraseLower, false)).exact);
}

TEST(OwnListEntropy, ADigitInAWordHidesTheAddedOne) {
    EXPECT_TRUE(EntropyOfPassphrase(OwnList("r2d2\nc3po\nbb8\n", 3, u" ", PassphraseLower, false)).exact);
    const EntropyResult r = EntropyOfPassphrase(OwnList("r2d2\nc3po\nbb8\n", 3, u" ", PassphraseLower, true));
    EXPECT_FALSE(r.exact);
    EXPECT_NEAR(r.shannon, 3 * DrawShannon(3) + DrawShannon(10), 1e-9);
}

// Characters outside the BMP are one character each where the digit goes, and the figure counts the
// places the same way: one word with a digit, every (word, digit, place) enumerated.
TEST_F(ListPassphrase, TheDigitNeverSplitsASurrogatePair) {
    const std::string_view text = "\U0001D538\n\U0001D539\U0001D539\nc\n";
    for (std::uint32_t place = 0; place <= 2; ++place) {
        fake.streams.Draws(PoolPassphraseWord, 0, 2, {1});
        fake.streams.Draws(PoolPassphraseDigit, 0, 9, {7});
        fake.streams.Draws(PoolPassphrasePlace, 0, 2, {place});
    }
    const PassphraseOptions options = OwnList(text, 1, u" ", PassphraseUpper, true);
    EXPECT_EQ(Make(options), u"7\U0001D539\U0001D539");
    EXPECT_EQ(Make(options), u"\U0001D5397\U0001D539");
    EXPECT_EQ(Make(options), u"\U0001D539\U0001D5397");

    const std::uint32_t characters[] = {1, 2, 1};
    double h = 0;
    for (std::uint32_t k = 0; k < 3; ++k)
        for (std::uint32_t d = 0; d < 10; ++d)
            for (std::uint32_t place = 0; place <= characters[k]; ++place) {
                const double p = DrawP(k, 3) * DrawP(d, 10) * DrawP(place, characters[k] + 1);
                h -= p * std::log2(p);
            }
    const EntropyResult r = EntropyOfPassphrase(options);
    EXPECT_TRUE(r.exact);
    EXPECT_NEAR(r.shannon, h, 1e-9);
    EXPECT_EQ(LongestPassphrase(options), 5u);
}

}  // namespace
}  // namespace kw
