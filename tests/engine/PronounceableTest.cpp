/*
 * Checks the words built from the trigram table by choosing which table entry each draw lands on.
 * The helpers turn a trigram into the draw that selects it, the fixture queues such draws, and the
 * tests compare the resulting words, also after case changes and in lists. A word starts with a
 * whole trigram and then grows letter by letter, each letter drawn from the row of the last two,
 * so a test has to queue its values in exactly that order. The final tests cover dead ends and
 * absent pools.
 */
#include <gtest/gtest.h>

#include <random>

#include "ExpectError.h"
#include "FakeHost.h"
#include "FakeRandom.h"
#include "engine/PasswordGenerator.h"
#include "engine/TrigramWeights.h"
#include "support/StringHelpers.h"

namespace kw {
namespace {

// Reads the three letters as a base 26 number, so all must be lowercase: "the" is 19 * 676 + 7 *
// 26 + 4 = 13030.
int Index(const char* trigram) {
    return (trigram[0] - 'a') * 676 + (trigram[1] - 'a') * 26 + (trigram[2] - 'a');
}

// The draw over the whole table that lands on the first value of a trigram's range.
std::uint32_t FirstDrawOf(const char* trigram) {
    const int t = Index(trigram);
    // A running sum includes its own trigram's weight, so the sum of the trigram before is the
    // first value that belongs to this one. The first trigram has none before it and starts at 0.
    return t == 0 ? 0 : static_cast<std::uint32_t>(TrigramRunningSums()[t - 1]);
}

class Pronounceable : public ::testing::Test {
protected:
    void QueueTrigram(const char* trigram) {
        const auto w = static_cast<std::uint32_t>(PairTotalsTable().total);
        fake.streams.Draws(PoolTrigram, 0, w - 1, {FirstDrawOf(trigram)});
    }
    void QueueRandomStream(int values, unsigned seed) {
        // The fixed seed makes a failure repeatable. These are raw pool values, not draws mapped
        // to a range.
        std::mt19937 rng(seed);
        for (int i = 0; i < values; ++i)
            fake.streams.Values(PoolTrigram, {static_cast<std::uint32_t>(rng())});
    }

    test::FakeRandom fake;
    test::FakeHost host;
    test::FakeList list;
    PasswordGenerator generator{host.Hooks()};
};

// A fake source hands out what was queued when a pool fetches its batch, so each test queues all its
// values before the first draw.

TEST_F(Pronounceable, EveryThreeLettersFormAKnownTrigram) {
    QueueRandomStream(6000, 1);
    for (const int length : {1, 2, 3, 4, 8, 57, MaxPasswordLength}) {
        const auto word = generator.GeneratePronounceable(length, Lower, false, false);
        ASSERT_EQ(static_cast<int>(word.size()), length);
        // Adding on the left keeps lengths 1 and 2 out of the loop; size() - 2 would wrap around
        // for length 1.
        for (std::size_t i = 0; i + 2 < word.size(); ++i) {
            const int a = word[i] - u'a', b = word[i + 1] - u'a', c = word[i + 2] - u'a';
            ASSERT_GT(TrigramWeights[a][b][c], 0) << ToUtf8(word) << " at " << i;
        }
    }
}

TEST_F(Pronounceable, TheFirstTrigramBoundaries) {
    const auto w = static_cast<std::uint32_t>(PairTotalsTable().total);
    const auto ess = FirstDrawOf("ess");
    fake.streams.Draws(PoolTrigram, 0, w - 1, {FirstDrawOf("aab"), w - 1, ess - 1, ess});
    EXPECT_EQ(generator.BuildPronounceableWord(3), u"aab");
    EXPECT_EQ(generator.BuildPronounceableWord(3), u"zzy");  // the last value picks the last trigram
    EXPECT_NE(generator.BuildPronounceableWord(3), u"ess");  // one short of a range: the one before
    EXPECT_EQ(generator.BuildPronounceableWord(3), u"ess");
}

TEST(PronounceableShort, WordsUpToThreeLettersComeFromOneTrigram) {
    const auto w = static_cast<std::uint32_t>(PairTotalsTable().total);
    for (const int length : {1, 2, 3}) {
        test::FakeRandom fake;
        fake.streams.Draws(PoolTrigram, 0, w - 1, {FirstDrawOf("the")});
        // A marker behind the one trigram draw: if building the word took a second value, the
        // marker would no longer be next in the pool.
        fake.streams.Values(PoolTrigram, {0xDEADBEEF});
        PasswordGenerator generator;
        EXPECT_EQ(generator.BuildPronounceableWord(length),
                  std::u16string(u"the").substr(0, static_cast<std::size_t>(length)));
        EXPECT_EQ(RandomPools[PoolTrigram]->NextValue(), 0xDEADBEEFu);  // no further draw was made
    }
}

TEST_F(Pronounceable, ContinuationDrawsByRowWeightAndRepeatsOnTheTotal) {
    // After "qu": a draw of the row total reaches no letter and is drawn again; 0 picks a, the last
    // value picks y, and the first value past a's 1164 picks b.
    const auto total = static_cast<std::uint32_t>(PairTotalsTable().pair['q' - 'a']['u' - 'a']);
    ASSERT_EQ(total, 3748u);
    const auto w = static_cast<std::uint32_t>(PairTotalsTable().total);
    const auto equ = FirstDrawOf("equ");
    for (const std::uint32_t pick : {total, 0u, total - 1, 1164u, 1163u}) {
        // The five picks make four words. The first pick, the total, is rejected and followed by 0
        // for the same letter, so 0 gets no trigram of its own; each other pick starts a new
        // "equ".
        if (pick != 0) fake.streams.Draws(PoolTrigram, 0, w - 1, {equ});
        fake.streams.Draws(PoolTrigram, 0, total, {pick});
    }
    EXPECT_EQ(generator.BuildPronounceableWord(4), u"equa");
    EXPECT_EQ(generator.BuildPronounceableWord(4), u"equy");
    EXPECT_EQ(generator.BuildPronounceableWord(4), u"equb");
    EXPECT_EQ(generator.BuildPronounceableWord(4), u"equa");
}

TEST_F(Pronounceable, CaseModes) {
    for (int i = 0; i < 4; ++i) QueueTrigram("the");
    // One draw per letter, 1 for upper case: 1, 0, 1 gives ThE and 0, 0, 0 gives the. The upper
    // case call runs first, so a draw taken there would shift both mixed results.
    fake.streams.Draws(PoolMixedCase, 0, 1, {1, 0, 1, 0, 0, 0});
    EXPECT_EQ(generator.GeneratePronounceable(3, Upper, false, false), u"THE");
    EXPECT_EQ(generator.GeneratePronounceable(3, Mixed, false, false), u"ThE");
    EXPECT_EQ(generator.GeneratePronounceable(3, Mixed, false, false), u"the");
    EXPECT_EQ(generator.GeneratePronounceable(3, 7, false, false), u"the");  // unknown modes change nothing
}

TEST_F(Pronounceable, OutOfRangeLengthsClearTheList) {
    for (const int length : {0, -1, 1025}) {
        // The old line makes the clearing visible, and the absence of host events shows that no
        // run was started.
        list.lines = {u"old"};
        EXPECT_EQ(generator.GeneratePronounceable(length, Lower, false, false, &list, 10), u"");
        EXPECT_TRUE(list.lines.empty());
        EXPECT_TRUE(host.events.empty());
    }
}

TEST_F(Pronounceable, ListsFollowTheBatchProtocol) {
    generator.GeneratePronounceable(8, Lower, true, false, &list, 250);
    ASSERT_EQ(list.lines.size(), 250u);
    // Progress comes once per hundred lines: two full hundreds fit into 250, and the last 50 lines
    // add no report.
    EXPECT_EQ(host.Percents(), (std::vector<int>{39, 79}));
    for (const auto& line : list.lines) {
        ASSERT_EQ(line.size(), 19u);  // source, " = ", substituted
        EXPECT_EQ(line.substr(8, 3), u" = ");
    }
    // The stop is raised during the first progress report, so the run of 1000 ends with the first
    // hundred lines.
    host.onProgress = [&] { host.stop = true; };
    generator.GeneratePronounceable(8, Lower, false, false, &list, 1000);
    EXPECT_EQ(list.lines.size(), 100u);
    EXPECT_FALSE(generator.Running());
}

TEST_F(Pronounceable, ThirtyDeadEndsInARowAreAnError) {
    // ijk ends on jk, whose row is empty, so a longer word fails there.
    for (int i = 0; i < 29; ++i) QueueTrigram("ijk");
    QueueTrigram("the");
    fake.streams.Values(PoolTrigram, {0});  // its fourth letter
    for (int i = 0; i < 30; ++i) QueueTrigram("ijk");
    QueueTrigram("the");  // the 31st attempt is made, and its success does not matter
    fake.streams.Values(PoolTrigram, {0});
    QueueTrigram("ijk");

    EXPECT_EQ(generator.GeneratePronounceable(4, Lower, false, false).substr(0, 3), u"the");
    EXPECT_TRUE(test::RaisesError([&] { generator.GeneratePronounceable(4, Lower, false, false); },
                                  test::AssertMessage("PasswordGenerator", 385)));
    EXPECT_FALSE(generator.Running());
    // This call also checks the queue position: had the failing call stopped before its 31st
    // attempt, the leftover "the" would come out here instead of "ijk".
    EXPECT_EQ(generator.GeneratePronounceable(3, Lower, false, false), u"ijk");  // fine at length 3
}

TEST(PronounceableWithoutPools, NeedsTheBank) {
    test::FakeRandom fake;
    std::u16string word = u"abc";
    for (const auto& [line, action] : std::vector<std::pair<int, std::function<void(PasswordGenerator&)>>>{
             {459, [](PasswordGenerator& g) { g.BuildPronounceableWord(5); }},
             {1164, [&](PasswordGenerator& g) { g.MixCase(word); }},
             {1178, [](PasswordGenerator& g) { g.ApplySubstitution(u"abc", false); }},
             {1263, [](PasswordGenerator& g) { g.SubstituteSingle(u'a'); }},
             {1290, [](PasswordGenerator& g) { g.SubstituteMulti(u'a', 3); }}}) {
        PasswordGenerator generator;
        // Only the pool that the action draws from is taken away, so the number in the message
        // names the check for that pool. The last two actions share one pool.
        const int pool = line == 459    ? PoolTrigram
                         : line == 1164 ? PoolMixedCase
                         : line == 1178 ? PoolSubstituteWhether
                                        : PoolSubstituteWhich;
        CryptoRandomizer* saved = RandomPools[pool];
        RandomPools[pool] = nullptr;
        EXPECT_TRUE(
            test::RaisesError([&] { action(generator); }, test::AssertMessage("PasswordGenerator", line)))
            << line;
        // Put back before the next round, which expects the rest of the bank to be complete.
        RandomPools[pool] = saved;
    }
}

}  // namespace
}  // namespace kw
