#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ExpectError.h"
#include "FakeHost.h"
#include "FakeRandom.h"
#include "engine/Entropy.h"
#include "engine/PassphraseWords.h"
#include "engine/PasswordGenerator.h"
#include "support/StringHelpers.h"

namespace kw {
namespace {

constexpr std::uint32_t LastWord = kPassphraseWordCount - 1;

int IndexOf(std::string_view word) {
    for (int i = 0; i < kPassphraseWordCount; ++i)
        if (PassphraseWord(i) == word) return i;
    ADD_FAILURE() << word << " is not in the list";
    return 0;
}

// The probability that Draw(0, r - 1) gives k, counted from the fake source's own inverse of Draw.
double DrawP(std::uint32_t k, std::uint32_t r) {
    const auto first = [r](std::uint32_t x) -> std::uint64_t {
        return x == r ? std::uint64_t{1} << 32 : test::ValueFor(x, 0, r - 1);
    };
    return static_cast<double>(first(k + 1) - first(k)) / 4294967296.0;
}

TEST(PassphraseWords, TheTableIsTheEffLargeList) {
    std::set<std::string_view> distinct;
    for (int i = 0; i < kPassphraseWordCount; ++i) {
        const std::string_view word = PassphraseWord(i);
        ASSERT_GE(word.size(), 3u) << i;
        ASSERT_LE(word.size(), 9u) << i;
        for (const char c : word) ASSERT_TRUE((c >= 'a' && c <= 'z') || c == '-') << word;
        distinct.insert(word);
    }
    EXPECT_EQ(distinct.size(), 7776u);
    EXPECT_EQ(PassphraseWord(0), "abacus");
    EXPECT_EQ(PassphraseWord(LastWord), "zoom");
    EXPECT_EQ(PassphraseWord(IndexOf("drop-down")), "drop-down");
    // The table text ends with the last word's line feed, nothing after it.
    const std::string_view last = PassphraseWord(LastWord);
    EXPECT_EQ(std::string_view(last.data() + last.size(), 2), std::string_view("\n\0", 2));
    // No word starts another one: words joined without a separator still read back one way only.
    for (auto it = distinct.begin(); std::next(it) != distinct.end(); ++it)
        EXPECT_FALSE(std::next(it)->starts_with(*it)) << *it;
}

class Passphrase : public ::testing::Test {
protected:
    void QueueWords(const std::vector<std::string_view>& words) {
        for (const auto w : words)
            fake.streams.Draws(PoolPassphraseWord, 0, LastWord, {static_cast<std::uint32_t>(IndexOf(w))});
    }
    std::u16string Make(int words, std::u16string separator, int wordCase, bool digit = false) {
        return generator.GeneratePassphrase({words, std::move(separator), wordCase, digit});
    }

    test::FakeRandom fake;
    test::FakeHost host;
    test::FakeList list;
    PasswordGenerator generator{host.Hooks()};
};

// Every word is reachable, and each takes exactly the values of v that Draw gives it: the smallest value of
// its share gives it, the value below gives the word before. No value is thrown away or folded back.
TEST_F(Passphrase, EveryWordTakesItsShareOfTheValues) {
    std::vector<std::uint32_t> values;
    for (std::uint32_t k = 0; k <= LastWord; ++k) {
        const std::uint32_t first = test::ValueFor(k, 0, LastWord);
        values.push_back(first);
        if (k > 0) values.push_back(first - 1);
    }
    values.push_back(0xFFFFFFFFu);
    fake.streams.Values(PoolPassphraseWord, values);
    std::vector<int> counts(kPassphraseWordCount, 0);
    for (int k = 0; k <= static_cast<int>(LastWord); ++k) {
        const std::u16string word = Make(1, u" ", PassphraseLower);
        ASSERT_EQ(ToUtf8(word), PassphraseWord(k)) << k;
        if (k > 0) {
            ASSERT_EQ(ToUtf8(Make(1, u" ", PassphraseLower)), PassphraseWord(k - 1)) << k;
        }
        const std::uint64_t next =
            k == static_cast<int>(LastWord) ? std::uint64_t{1} << 32 : test::ValueFor(k + 1, 0, LastWord);
        counts[static_cast<std::size_t>(k)] = static_cast<int>(next - test::ValueFor(k, 0, LastWord));
    }
    EXPECT_EQ(ToUtf8(Make(1, u" ", PassphraseLower)), "zoom");  // the largest value: the last word
    // 2^32 = 552,336 * 7,776 + 2,560: 2,560 words take one value more, none takes more than that.
    EXPECT_EQ(std::count(counts.begin(), counts.end(), 552337), 2560);
    EXPECT_EQ(std::count(counts.begin(), counts.end(), 552336), 7776 - 2560);
}

TEST_F(Passphrase, SeparatorAndCase) {
    const struct {
        std::u16string separator;
        int wordCase;
        std::u16string expected;
    } cases[] = {
        {u" ", PassphraseLower, u"abacus drop-down zoom"},
        {u"", PassphraseLower, u"abacusdrop-downzoom"},
        {u"-", PassphraseTitle, u"Abacus-Drop-down-Zoom"},  // only each word's first letter
        {u".", PassphraseUpper, u"ABACUS.DROP-DOWN.ZOOM"},
        {u"\U0001F511", PassphraseTitle, u"Abacus\U0001F511Drop-down\U0001F511Zoom"},
        {u" ", 7, u"abacus drop-down zoom"},  // an unknown case changes nothing
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) QueueWords({"abacus", "drop-down", "zoom"});
    for (const auto& c : cases) EXPECT_EQ(Make(3, c.separator, c.wordCase), c.expected) << ToUtf8(c.expected);
}

// The digit (0-9) goes to one of the n + 1 places around the n characters; a separator outside the BMP is
// one character, never split.
TEST_F(Passphrase, TheDigitAndItsPlace) {
    const struct {
        std::u16string separator;
        std::uint32_t digit;
        std::uint32_t place;
        std::uint32_t characters;  // of the phrase before the digit
        std::u16string expected;
    } cases[] = {
        {u" ", 7, 0, 8, u"7yin zoom"},
        {u" ", 0, 8, 8, u"yin zoom0"},
        {u" ", 9, 3, 8, u"yin9 zoom"},
        {u"", 4, 5, 7, u"yinzo4om"},
        {u"\U0001F511", 1, 4, 8, u"yin\U0001F5111zoom"},
        {u"\U0001F511", 2, 3, 8, u"yin2\U0001F511zoom"},
    };
    for (const auto& c : cases) {
        QueueWords({"yin", "zoom"});
        fake.streams.Draws(PoolPassphraseDigit, 0, 9, {c.digit});
        fake.streams.Draws(PoolPassphrasePlace, 0, c.characters, {c.place});
    }
    for (const auto& c : cases) EXPECT_EQ(Make(2, c.separator, PassphraseLower, true), c.expected);
}

TEST_F(Passphrase, OptionsOutOfRangeGiveNothingAndClearTheList) {
    const PassphraseOptions bad[] = {{0, u" ", PassphraseLower, false},
                                     {21, u" ", PassphraseLower, false},
                                     {-3, u" ", PassphraseLower, false},
                                     {6, u"--", PassphraseLower, false},
                                     {6, u"\U0001F511x", PassphraseLower, false}};
    for (const auto& options : bad) {
        list.lines = {u"old"};
        EXPECT_EQ(generator.GeneratePassphrase(options, &list, 10), u"");
        EXPECT_TRUE(list.lines.empty());
        EXPECT_TRUE(host.events.empty());
    }
    const std::u16string longest = Make(20, u" ", PassphraseLower);
    EXPECT_EQ(std::count(longest.begin(), longest.end(), u' '), 19);
}

TEST_F(Passphrase, ListsFollowTheBatchProtocol) {
    generator.GeneratePassphrase({6, u" ", PassphraseLower, false}, &list, 250);
    ASSERT_EQ(list.lines.size(), 250u);
    EXPECT_EQ(host.Percents(), (std::vector<int>{39, 79}));
    host.onProgress = [&] { host.stop = true; };
    generator.GeneratePassphrase({6, u" ", PassphraseLower, false}, &list, 1000);
    EXPECT_EQ(list.lines.size(), 100u);
    EXPECT_FALSE(generator.Running());
}

TEST(PassphraseWithoutPools, NeedsTheBank) {
    test::FakeRandom fake;
    for (const auto& [pool, line] : std::vector<std::pair<int, int>>{
             {PoolPassphraseWord, 1400}, {PoolPassphraseDigit, 1401}, {PoolPassphrasePlace, 1402}}) {
        PasswordGenerator generator;
        CryptoRandomizer* saved = RandomPools[pool];
        RandomPools[pool] = nullptr;
        EXPECT_TRUE(test::RaisesError(
            [&] {
                generator.GeneratePassphrase({2, u" ", PassphraseLower, true});
            },
            test::AssertMessage("PasswordGenerator", line)))
            << line;
        RandomPools[pool] = saved;
        EXPECT_FALSE(generator.Running());
    }
}

// ---- entropy

double WordShannon() {
    double h = 0;
    for (std::uint32_t k = 0; k <= LastWord; ++k)
        h -= DrawP(k, kPassphraseWordCount) * std::log2(DrawP(k, kPassphraseWordCount));
    return h;
}

TEST(PassphraseEntropy, WordsTimesTheWordsDraw) {
    const double word = WordShannon();
    EXPECT_NEAR(word, std::log2(7776.0), 1e-9);  // the draw's departure from uniform is far below that
    // Separators and cases that no word holds, none, or a letter: the words read back one way only.
    const std::u16string separators[] = {u" ", u"", u"-", u"a", u"S", u"\U0001F511"};
    for (int n : {1, 6, 20})
        for (const auto& separator : separators)
            for (int wordCase : {PassphraseLower, PassphraseTitle, PassphraseUpper}) {
                const EntropyResult r = EntropyOfPassphrase({n, separator, wordCase, false});
                EXPECT_TRUE(r.exact);
                EXPECT_NEAR(r.shannon, n * word, 1e-9) << n;
                EXPECT_NEAR(r.minEntropy, -n * std::log2(552337.0 / 4294967296.0), 1e-9);
            }
    EXPECT_NEAR(EntropyOfPassphrase({6, u" ", PassphraseLower, false}).shannon, 77.5489, 1e-4);
    for (const PassphraseOptions& bad :
         {PassphraseOptions{0, u" ", 0, false}, PassphraseOptions{21, u" ", 0, true},
          PassphraseOptions{6, u"ab", 0, false}}) {
        const EntropyResult r = EntropyOfPassphrase(bad);
        EXPECT_EQ(r.shannon, 0.0);
        EXPECT_TRUE(r.exact);
    }
}

// One word and a digit, every result enumerated: word, digit and place, each with its draw's probability.
// The digit is the only digit, so every (word, digit, place) gives a different result.
TEST(PassphraseEntropy, TheDigitMatchesEnumeration) {
    for (int wordCase : {PassphraseLower, PassphraseUpper}) {
        double h = 0;
        double top = 0;
        for (std::uint32_t k = 0; k <= LastWord; ++k) {
            const auto m = static_cast<std::uint32_t>(PassphraseWord(static_cast<int>(k)).size());
            for (std::uint32_t d = 0; d < 10; ++d)
                for (std::uint32_t place = 0; place <= m; ++place) {
                    const double p = DrawP(k, kPassphraseWordCount) * DrawP(d, 10) * DrawP(place, m + 1);
                    h -= p * std::log2(p);
                    top = std::max(top, p);
                }
        }
        const EntropyResult r =
            EntropyOfPassphrase({1, u"7", wordCase, true});  // one word shows no separator
        EXPECT_TRUE(r.exact);
        EXPECT_NEAR(r.shannon, h, 1e-9);
        EXPECT_LE(r.minEntropy, -std::log2(top) + 1e-9);
        EXPECT_GE(r.minEntropy, -std::log2(top) - 0.2);
    }
    // Each word adds its draw and lengthens the phrase, so the place adds a little more.
    const double one = EntropyOfPassphrase({1, u" ", 0, true}).shannon;
    const double six = EntropyOfPassphrase({6, u" ", 0, true}).shannon;
    EXPECT_GT(six - one, 5 * WordShannon());
    EXPECT_NEAR(six, 86.4497, 1e-4);
}

// A digit as the separator hides the added digit among the others: only a lower bound is proven, and it
// stays below what the same phrase has with a separator that is not a digit (the result is then a function
// of the same draws, which can only lose information).
TEST(PassphraseEntropy, ADigitSeparatorGivesALowerBound) {
    const EntropyResult hidden = EntropyOfPassphrase({6, u"5", PassphraseLower, true});
    const EntropyResult shown = EntropyOfPassphrase({6, u"-", PassphraseLower, true});
    EXPECT_FALSE(hidden.exact);
    EXPECT_TRUE(shown.exact);
    EXPECT_LT(hidden.shannon, shown.shannon);
    EXPECT_NEAR(hidden.shannon, 6 * WordShannon() + std::log2(10.0), 1e-6);
    EXPECT_LE(hidden.minEntropy, shown.minEntropy);
    EXPECT_TRUE(
        EntropyOfPassphrase({6, u"5", PassphraseLower, false}).exact);  // no digit added: nothing hides
}

}  // namespace
}  // namespace kw
