/*
 * Runs the password generator's letter substitution on queued, repeatable random values and
 * compares the strings it returns. One pool decides whether a letter is substituted, the other
 * which replacement it gets, so the ApplySubstitution tests queue both first, while direct calls
 * to the letter methods need just the second. The single method swaps character for character; the
 * multi method fills the right side to the source length and may use up fewer letters.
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

class Substitution : public ::testing::Test {
protected:
    // The fixed seed makes the raw 32-bit values vary within a run but repeat from run to run.
    void QueueCoins(int pool, int count, unsigned seed) {
        std::mt19937 rng(seed);
        for (int i = 0; i < count; ++i) fake.streams.Values(pool, {static_cast<std::uint32_t>(rng())});
    }

    test::FakeRandom fake;
    PasswordGenerator generator;
};

TEST_F(Substitution, MultiVariantsAreCutFromTheStoredTexts) {
    const auto& variants = generator.MultiVariantLists();
    const std::size_t counts[26] = {2, 4, 0, 7, 1, 3, 1, 15, 0, 6,  2, 1, 16,
                                    4, 2, 4, 7, 8, 0, 2, 6,  3, 10, 4, 1, 3};
    for (int letter = 0; letter < 26; ++letter)
        EXPECT_EQ(variants[static_cast<std::size_t>(letter)].size(), counts[letter])
            << static_cast<char>('A' + letter);
    EXPECT_EQ(variants[5].back(), u"I=");       // F's trailing blank is trimmed
    EXPECT_EQ(variants[22].back(), uR"(\\')");  // W ends in two backslashes and an apostrophe
    EXPECT_EQ(variants[0], (std::vector<std::u16string>{uR"(/\)", uR"(/-\)"}));
    EXPECT_EQ(variants[3][5], u"cl");
    EXPECT_EQ(variants[12][3], u"IYI");
    // No variant is shorter than 2, so a remaining budget of 1 can take only a single character.
    for (const auto& list : variants)
        for (const auto& v : list) EXPECT_TRUE(v.size() >= 2 && v.size() <= 4) << ToUtf8(v);
}

TEST_F(Substitution, SingleReplacementsPerLetter) {
    // Every draw of pool 13 over the whole entry, for A: 4, @ and ^.
    fake.streams.Draws(PoolSubstituteWhich, 1, 3, {1, 2, 3, 1, 2, 3});
    // Both cases share one replacement list: draws 1, 2 and 3 give 4, @ and ^ whichever case is
    // passed.
    EXPECT_EQ(generator.SubstituteSingle(u'a'), u'4');
    EXPECT_EQ(generator.SubstituteSingle(u'A'), u'@');
    EXPECT_EQ(generator.SubstituteSingle(u'a'), u'^');
    // A result of 0 means there is no replacement; ApplySubstitution then keeps the letter, case
    // included.
    for (const char16_t letter : std::u16string(u"fkmuvwyFKMUVWY"))
        EXPECT_EQ(generator.SubstituteSingle(letter), 0);
}

TEST_F(Substitution, SingleMethodKeepsTheLengthAndTheUnchangedLetters) {
    fake.streams.Draws(PoolSubstituteWhether, 0, 1, std::vector<std::uint32_t>(40, 1));
    fake.streams.Draws(PoolSubstituteWhich, 0, 0, std::vector<std::uint32_t>(40, 0));  // the first of each
    EXPECT_EQ(generator.ApplySubstitution(u"FkMuVwYsTaB", false), u"FkMuVwYsTaB = FkMuVwY5+46");
    const auto result = generator.ApplySubstitution(u"Hello", false);
    EXPECT_EQ(result.size(), 2 * 5 + 3u);
    EXPECT_EQ(result, u"Hello = #3110");
}

TEST_F(Substitution, MultiMethodFillsExactlyTheSourceLength) {
    // The rounds below offer at most 435 * 20 = 8,700 source letters, so the queue holds more than
    // two coins for each.
    QueueCoins(PoolSubstituteWhether, 20000, 3);
    QueueCoins(PoolSubstituteWhich, 40000, 4);
    const std::u16string word = u"abcdefghijklmnopqrstuvwxyzHMW";
    for (std::size_t length = 1; length <= word.size(); ++length) {
        for (int round = 0; round < 20; ++round) {
            // Taking suffixes puts H, M and W, the letters with the most variants, into the
            // shortest words.
            const std::u16string source = word.substr(word.size() - length);
            const auto result = generator.ApplySubstitution(source, true);
            const auto at = result.find(u" = ");
            ASSERT_NE(at, std::u16string::npos);
            EXPECT_EQ(result.size() - at - 3, length) << ToUtf8(result);
            // The left side is cut to the letters used, so it is a prefix of the source: a
            // two-character variant for one letter leaves one letter fewer to show.
            EXPECT_EQ(source.substr(0, at), result.substr(0, at));  // the letters consumed
        }
    }
}

TEST_F(Substitution, MultiMethodFallsBackToSingleAndTakesVariantsThatFit) {
    // Always substitute; C, I and S have no variants and take their single replacements.
    fake.streams.Draws(PoolSubstituteWhether, 0, 1, std::vector<std::uint32_t>(20, 1));
    fake.streams.Draws(PoolSubstituteWhich, 0, 0, std::vector<std::uint32_t>(20, 0));
    EXPECT_EQ(generator.ApplySubstitution(u"cis", true), u"cis = <15");
    // A one-letter word leaves room only for a single replacement.
    EXPECT_EQ(generator.ApplySubstitution(u"a", true), u"a = 4");
    // "ab": a takes its first variant /\ and uses up the whole budget.
    EXPECT_EQ(generator.ApplySubstitution(u"ab", true), uR"(a = /\)");
}

TEST_F(Substitution, ABudgetOfTwoOffersOnlyTwoCharacterVariants) {
    QueueCoins(PoolSubstituteWhich, 3000, 5);
    // The draws vary, so a variant longer than the budget would very likely show up within 200
    // rounds.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(generator.SubstituteMulti(u'H', 2), u"}{");
    for (int i = 0; i < 200; ++i) EXPECT_EQ(generator.SubstituteMulti(u'm', 2), u"^^");
    // Two different reasons for an empty result: e has a variant but no room for it, c has room
    // but no variants.
    EXPECT_EQ(generator.SubstituteMulti(u'e', 1), u"");
    EXPECT_EQ(generator.SubstituteMulti(u'c', 4), u"");
    EXPECT_EQ(generator.SubstituteMulti(u'?', 1), u"");  // a too-small budget is answered first
}

TEST_F(Substitution, NonLettersAreProgrammingErrors) {
    for (const auto& [line, action] : std::vector<std::pair<int, std::function<void()>>>{
             {1267, [&] { generator.SubstituteSingle(u'['); }},
             {1267, [&] { generator.SubstituteSingle(u'@'); }},
             {1294, [&] { generator.SubstituteMulti(u'1', 3); }},
             {1294, [&] { generator.SubstituteMulti(u'\u00e9', 3); }}}) {
        EXPECT_TRUE(test::RaisesError(action, test::AssertMessage("PasswordGenerator", line))) << line;
    }
}

}  // namespace
}  // namespace kw
