/*
 * Runs the password generator on scripted random values and compares the passwords, list lines and
 * host events with exact expectations. A test queues outcomes for a pool, starts a run and then
 * reads the result from the return value or from the fake list and host. Values have to be queued
 * before the pool's first draw, because a pool fetches a whole batch at a time. Pools without a
 * script deliver the pad value zero, which is enough where just the shape or the number of lines
 * matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "ExpectError.h"
#include "FakeHost.h"
#include "FakeRandom.h"
#include "engine/Entropy.h"
#include "engine/PasswordGenerator.h"
#include "engine/SimpleMethod.h"
#include "support/StringHelpers.h"

namespace kw {
namespace {

class Generator : public ::testing::Test {
protected:
    // Member order matters: the random source is replaced before the generator is built, and the
    // host exists before its hooks are handed over. Destruction runs the other way, so the
    // generator goes first.
    test::FakeRandom fake;
    test::FakeHost host;
    test::FakeList list;
    PasswordGenerator generator{host.Hooks()};
};

TEST_F(Generator, SimpleMethodWritesASetPatternAndShuffles) {
    // Outcomes count letters from 1: 16 is p, 1 is a, 19 is s, and so on up to 4 for d. The result
    // spells them in draw order.
    fake.streams.Draws(PoolLetterLow, 1, 26, {16, 1, 19, 19, 23, 15, 18, 4});
    EXPECT_EQ(generator.GenerateSimple(8, true, false, false, false, u"", nullptr, 0), u"password");
    EXPECT_EQ(test::Describe(generator.Elements()), test::Repeat("{a}", 8));

    // The passwords of these two calls are dropped; what counts is the compiled set, whose members
    // follow the order a, A, d, $.
    generator.GenerateSimple(12, true, false, true, false, u"", nullptr, 0);
    EXPECT_EQ(test::Describe(generator.Elements()), test::Repeat("{a,d}", 12));
    generator.GenerateSimple(3, true, true, true, true, u"", nullptr, 0);
    EXPECT_EQ(test::Describe(generator.Elements()), test::Repeat("{a,A,d,$}", 3));
}

TEST_F(Generator, SimpleMethodChoosesTheClassFirst) {
    // With lower case and digits, each position is a digit exactly when its set draw picks member 1.
    fake.streams.Draws(PoolCustomSet, 0, 1, {1, 0, 1, 1, 0, 0});
    // Member 0 is the lower-case class and member 1 the digits, so 1, 0, 1, 1, 0, 0 must give d,
    // a, d, d, a, a. The characters within each class are left to the pad, hence the comparison of
    // shapes.
    const auto password = generator.GenerateSimple(6, true, false, true, false, u"", nullptr, 0);
    ASSERT_EQ(password.size(), 6u);
    std::u16string shape;
    for (const char16_t c : password) shape += (c >= u'0' && c <= u'9') ? u'd' : u'a';
    EXPECT_EQ(shape,
              u"dadda"
              u"a");
}

// The generator, the entropy figure and the window's and the tool's check read one definition.
TEST(SimpleMethod, ThePatternAndTheReasonForNothingToDraw) {
    struct Case {
        SimpleConfig config;
        std::u16string pattern;
        NothingToDraw reason;
    };
    const std::u16string longest = u"{$}[" + ToU16(MaxPasswordLength) + u"]";
    // Excluding a to z leaves nothing of {a}, while excluding a to y still leaves z. In {d$} the
    // specials survive when all ten digits are excluded. The pattern is written even where the
    // exclusion empties it, so an empty pattern and a reason are separate answers.
    const Case cases[] = {
        {{8, true, true, true, true, u""}, u"{aAd$}[8]", NothingToDraw::None},
        {{12, true, false, true, false, u""}, u"{ad}[12]", NothingToDraw::None},
        {{MaxPasswordLength, false, false, false, true, u""}, longest, NothingToDraw::None},
        // The length is the page's own check; the reason does not look at it.
        {{0, true, true, true, true, u""}, u"", NothingToDraw::None},
        {{MaxPasswordLength + 1, true, true, true, true, u""}, u"", NothingToDraw::None},
        {{8, false, false, false, false, u""}, u"", NothingToDraw::NoClass},
        {{8, true, false, false, false, u"abcdefghijklmnopqrstuvwxyz"},
         u"{a}[8]",
         NothingToDraw::EveryCharacterExcluded},
        {{3, true, false, false, false, u"abcdefghijklmnopqrstuvwxy"}, u"{a}[3]", NothingToDraw::None},
        {{5, false, false, true, true, u"0123456789"}, u"{d$}[5]", NothingToDraw::None},
        {{5, false, true, true, false, u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
         u"{Ad}[5]",
         NothingToDraw::EveryCharacterExcluded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.pattern));
        EXPECT_EQ(SimplePattern(c.config), c.pattern);
        EXPECT_EQ(WhyNothingToDraw(c.config), c.reason);
        // A configuration the generator refuses has no entropy either.
        if (c.pattern.empty()) {
            EXPECT_EQ(EntropyOf(c.config).shannon, 0.0);
        }
    }
    // The exclusion abc does not lower the figure: lower case still counts 26.
    EXPECT_EQ(SimpleCharacterCount({8, true, true, true, true, u"abc"}),
              26u + 26u + 10u + ClassCharSets[7].size());
    EXPECT_EQ(SimpleCharacterCount({8, false, false, true, false, u""}), 10u);
}

TEST(SimpleMethod, APatternDrawsUnlessEveryElementDropsOut) {
    // One surviving element is enough: a[0] repeats zero times but x remains, and d[3] loses its
    // digits but e remains.
    const std::pair<std::u16string, std::u16string> none[] = {{u"a[0]x", u""}, {u"d[3]e", u"0123456789"}};
    for (const auto& [pattern, exclusion] : none)
        EXPECT_EQ(WhyNothingToDraw(pattern, exclusion), NothingToDraw::None);
    EXPECT_EQ(WhyNothingToDraw(u"", u""), NothingToDraw::PatternEmpty);
    // Two ways to drop out: a repeat count of zero, and an exclusion that takes every character of
    // the class or set.
    EXPECT_EQ(WhyNothingToDraw(u"a[0]{xy}[0]", u""), NothingToDraw::PatternDropsOut);
    EXPECT_EQ(WhyNothingToDraw(u"d[3]{dd}[2]", u"0123456789"), NothingToDraw::PatternDropsOut);
    // The check leaves the character sets of a live generator as they were.
    test::FakeRandom fake;
    PasswordGenerator generator;
    generator.SetExclusion(u"xyz");
    // The check below gets another exclusion than the generator's xyz, so a change leaking into
    // ActiveCharSets would break the equality.
    const auto before = ActiveCharSets;
    WhyNothingToDraw(u"a", u"abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(ActiveCharSets, before);
}

TEST_F(Generator, NothingToMakeGivesAnEmptyResultAndAClearedList) {
    struct Case {
        int length;
        bool lower, upper, digits, special;
        const char16_t* exclusion;
    };
    const Case cases[] = {
        {0, true, true, true, true, u""},
        {MaxPasswordLength + 1, true, true, true, true, u""},
        {8, false, false, false, false, u""},
        {5, true, false, false, false, u"abcdefghijklmnopqrstuvwxyz"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(generator.GenerateSimple(c.length, c.lower, c.upper, c.digits, c.special, c.exclusion),
                  u"");
        // The old line shows whether the list is cleared even when no password follows.
        list.lines = {u"old"};
        EXPECT_EQ(
            generator.GenerateSimple(c.length, c.lower, c.upper, c.digits, c.special, c.exclusion, &list, 3),
            u"");
        // Among these cases, just the one with emptied classes has an exclusion. It still runs and
        // writes three empty lines, whereas the refused ones leave the list empty.
        const std::size_t expected = c.exclusion[0] != 0 ? 3u : 0u;  // emptied classes still give lines
        EXPECT_EQ(list.lines.size(), expected) << c.length;
        if (expected) {
            EXPECT_EQ(list.lines[0], u"");
        }
    }
}

TEST_F(Generator, ExcludedCharactersAreNeverDrawn) {
    // Without the five vowels 21 letters remain, so the draw range is 1 to 21; the second u in the
    // exclusion takes nothing more. Outcome 1 is b, 21 is z, and 5, 6, 7 are g, h, j.
    fake.streams.Draws(PoolLetterLow, 1, 21, {1, 21, 5, 6, 7});
    EXPECT_EQ(generator.GenerateByPattern(u"a[5]", u"aeiouu", false), u"bzghj");
}

TEST_F(Generator, CharactersOutsideTheBmpComeOutWhole) {
    const std::u16string grin = u"\U0001F600", beam = u"\U0001F601";
    // Draws are queued before the first draw of each pool (a pool takes its whole batch at once).
    fake.streams.Draws(PoolCustomSet, 0, 1, {1, 0});
    std::vector<std::uint32_t> shuffles;
    for (std::uint32_t j2 = 0; j2 <= 2; ++j2)
        for (std::uint32_t j1 = 0; j1 <= 1; ++j1) {
            // Shuffling three characters takes a draw over 0 to 2 and then one over 0 to 1, so the
            // pairs must be queued in that order. Outcome 1 of 0 to 2, for example, is queued as
            // 1431655766, the first value above a third of the 32-bit range.
            fake.streams.Draws(PoolShuffle, 0, 2, {j2});
            fake.streams.Draws(PoolShuffle, 0, 1, {j1});
        }

    EXPECT_EQ(generator.GenerateByPattern(grin + u"[3]", u"", false), grin + grin + grin);
    // Draw 1 gives the beam and draw 0 the grin, although the pattern names the beam first:
    // members are not numbered in written order.
    EXPECT_EQ(generator.GenerateByPattern(u"{" + beam + grin + u"}[2]", u"", false), beam + grin);
    // Shuffling moves whole characters.
    std::set<std::u16string> orders;
    // Six runs use up the 3 * 2 queued pairs, and the set holds six entries only if no order comes
    // twice. The calls above do not shuffle, so they leave these values in place.
    for (int i = 0; i < 6; ++i) orders.insert(generator.GenerateByPattern(grin + u"xy", u"", true));
    EXPECT_EQ(orders, (std::set<std::u16string>{grin + u"xy", grin + u"yx", u"x" + grin + u"y", u"xy" + grin,
                                                u"y" + grin + u"x", u"yx" + grin}));
    // The longest password of two-unit characters fits.
    EXPECT_EQ(generator.GenerateByPattern(grin + u"[" + ToU16(MaxPasswordLength) + u"]", u"", false).size(),
              2u * MaxPasswordLength);
}

TEST(Shuffle, EveryOrderOnceOverTheDrawCombinations) {
    std::set<std::u16string> orders;
    for (std::uint32_t j2 = 0; j2 <= 2; ++j2) {
        for (std::uint32_t j1 = 0; j1 <= 1; ++j1) {
            // Each pair gets a fresh source and generator, since a pool that has fetched its batch
            // would not see values queued later.
            test::FakeRandom fake;
            fake.streams.Draws(PoolShuffle, 0, 2, {j2});
            fake.streams.Draws(PoolShuffle, 0, 1, {j1});
            PasswordGenerator generator;
            // The backslashes make a, b and c literals; a bare a would be the lower-case class and
            // draw a letter.
            orders.insert(generator.GenerateByPattern(uR"(\a\b\c)", u"", true));
            EXPECT_EQ(generator.GenerateByPattern(uR"(\a\b\c)", u"", false), u"abc");
        }
    }
    EXPECT_EQ(orders, (std::set<std::u16string>{u"abc", u"acb", u"bac", u"bca", u"cab", u"cba"}));
}

TEST_F(Generator, ShuffledPatternKeepsItsCharacters) {
    // The fixed seed and the standard's exact definition of mt19937 give the same values on every
    // platform.
    std::mt19937 rng(7);
    // Thirteen characters take 12 shuffle draws, so 300 passwords need 3600 and the queue does not
    // run dry.
    for (int i = 0; i < 4000; ++i) fake.streams.Values(PoolShuffle, {static_cast<std::uint32_t>(rng())});
    const auto password = generator.GenerateByPattern(uR"(a[2]d[10]\p)", u"", true, &list, 300);
    // With a list given, the passwords go to the list and the return value stays empty.
    EXPECT_EQ(password, u"");
    ASSERT_EQ(list.lines.size(), 300u);
    std::set<std::u16string> distinct;
    for (const auto& line : list.lines) {
        ASSERT_EQ(line.size(), 13u);
        EXPECT_EQ(std::count(line.begin(), line.end(), u'p'), 1);
        EXPECT_EQ(std::count_if(line.begin(), line.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }),
                  10);
        distinct.insert(line);
    }
    // Letters and digits come from the pad and are the same each time, so lines differ by position
    // alone. Two equal letters, ten equal digits and one p allow 13 * 12 * 11 / 2 = 858
    // arrangements, so some repeats among 300 lines are expected.
    EXPECT_GT(distinct.size(), 250u);  // the positions move between passwords
}

TEST_F(Generator, ProgressEveryHundredPasswords) {
    struct Case {
        unsigned count;
        std::vector<int> percents;
    };
    // The percentages fit (done - 1) * 100 / count, cut to a whole number: for 250 passwords, 99 *
    // 100 / 250 gives 39 and 199 * 100 / 250 gives 79. A report therefore stays below 100.
    const Case cases[] = {
        {50, {}},
        {100, {99}},
        {250, {39, 79}},
        {1000, {9, 19, 29, 39, 49, 59, 69, 79, 89, 99}},
    };
    for (const auto& c : cases) {
        host.Reset();
        bool runningWhileReported = true;
        // Running is read inside the hook, because after the call it is already false.
        host.onProgress = [&] { runningWhileReported = runningWhileReported && generator.Running(); };
        generator.GenerateByPattern(u"a[4]", u"", false, &list, c.count);
        EXPECT_EQ(list.lines.size(), c.count);
        EXPECT_EQ(host.Percents(), c.percents) << c.count;
        EXPECT_EQ(host.Bounds(), (std::vector{RunProgress::Started, RunProgress::Ended}));
        // Started and Ended frame the Advanced events. The size must hold before the loop, which
        // tells the last event by its index: for 250 the done values are 0, 100, 200, 250.
        ASSERT_EQ(host.events.size(), c.percents.size() + 2);
        for (std::size_t i = 0; i < host.events.size(); ++i) {
            const RunProgress& event = host.events[i];
            EXPECT_EQ(event.count, c.count);
            // Advanced after every hundredth password; Ended with them all.
            const unsigned done = i == 0 ? 0u : i + 1 == host.events.size() ? c.count : 100u * i;
            EXPECT_EQ(event.done, done) << c.count << " event " << i;
        }
        EXPECT_TRUE(runningWhileReported);
        EXPECT_EQ(list.depth, 0);
        EXPECT_FALSE(generator.Running());
    }
    // A single password is a run of one.
    host.Reset();
    generator.GenerateByPattern(u"a[4]", u"", false);
    EXPECT_EQ(host.Bounds(), (std::vector{RunProgress::Started, RunProgress::Ended}));
    EXPECT_EQ(host.events.back().count, 1u);
}

TEST_F(Generator, ProgressPercentFollowsTheTruncatedQuotient) {
    generator.GenerateByPattern(u"a", u"", false, &list, 300);
    EXPECT_EQ(host.Percents(), (std::vector<int>{33, 66, 99}));
    host.Reset();
    generator.GenerateByPattern(u"a", u"", false, &list, 700);
    // The seventh report comes at password 700 itself: 699 * 100 / 700 is 99.86, cut to 99.
    EXPECT_EQ(host.Percents()[6], 99);
    EXPECT_EQ(host.Percents()[0], 14);
}

TEST_F(Generator, AStopAskedDuringProgressEndsTheRunAtThatPassword) {
    int reports = 0;
    host.onProgress = [&] {
        // The third report belongs to password 300. The stop question for that password comes
        // after its report, so the run ends there and not one password later.
        if (++reports == 3) host.stop = true;
    };
    generator.GenerateByPattern(u"d[6]", u"", false, &list, 100000);
    EXPECT_EQ(list.lines.size(), 300u);
    EXPECT_EQ(host.Bounds().back(), RunProgress::Ended);
    EXPECT_EQ(host.events.back().done, 300u);
    EXPECT_EQ(list.depth, 0);
    EXPECT_FALSE(generator.Running());
}

TEST_F(Generator, TheStopHookIsAskedAfterEveryPassword) {
    // The command-line tool stops between progress reports (a signal, a closed output).
    host.stopAtQuestion = 7;
    generator.GenerateByPattern(u"d", u"", false, &list, 1000);
    EXPECT_EQ(list.lines.size(), 7u);
    EXPECT_EQ(host.stopQuestions, 7);
    // Seven passwords are too few for a report, so the stop came from the question alone.
    EXPECT_TRUE(host.Percents().empty());
    EXPECT_EQ(host.events.back().done, 7u);

    // The next run starts afresh: the stop belonged to the run before.
    host.Reset();
    generator.GenerateByPattern(u"d", u"", false, &list, 150);
    EXPECT_EQ(list.lines.size(), 150u);
}

TEST_F(Generator, CountZeroAndEmptyPattern) {
    list.lines = {u"old"};
    // A count of zero writes nothing but still clears the list.
    EXPECT_EQ(generator.GenerateByPattern(u"a", u"", false, &list, 0), u"");
    EXPECT_TRUE(list.lines.empty());

    list.lines = {u"old"};
    host.Reset();
    EXPECT_EQ(generator.GenerateByPattern(u"", u"", false, &list, 5), u"");
    EXPECT_TRUE(list.lines.empty());
    EXPECT_TRUE(host.events.empty());  // an empty pattern starts no run
    EXPECT_EQ(host.stopQuestions, 0);
}

TEST_F(Generator, AnErrorEndsTheRunCleanly) {
    // Source numbers match pool numbers, so this fails the lower-case pool and no other.
    fake.streams.failFillOf = PoolLetterLow;
    fake.streams.failFillAt = 3;  // the proving fill and the first batch work
    EXPECT_TRUE(test::RaisesError([&] { generator.GenerateByPattern(u"a", u"", false, &list, 5000); },
                                  u"An error has occurred with Crypto API."));
    // Each password takes one value and a batch holds 1024, so the error strikes at password 1025.
    // The lines written before it stay, and Ended, the running flag and the list update are still
    // settled.
    EXPECT_EQ(list.lines.size(), 1024u);
    EXPECT_FALSE(generator.Running());
    EXPECT_EQ(host.Bounds().back(), RunProgress::Ended);
    EXPECT_EQ(host.events.back().done, 1024u);
    EXPECT_EQ(list.depth, 0);
}

TEST_F(Generator, EverythingExcludedGivesEmptyLines) {
    // Unlike an empty pattern, this one has elements, so the run takes place and writes a line per
    // password.
    generator.GenerateByPattern(u"xy", u"xy", false, &list, 3);
    EXPECT_EQ(list.lines, (std::vector<std::u16string>{u"", u"", u""}));
}

}  // namespace
}  // namespace kw
