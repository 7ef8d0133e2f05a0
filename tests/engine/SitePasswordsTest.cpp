/*
 * Compares the counting, ranking and drawing of passwords under site rules with results obtained
 * in other ways. Small rule sets are checked against a full enumeration by an independent validity
 * test, large ones against numbers computed apart. Tables of rules then cover length limits, the
 * reason reported when nothing can be drawn, and the shortest length for a wanted strength. The
 * generator tests queue the pool's values first and run afterwards, following both ways of
 * drawing: whole passwords that are kept or rejected, and a random rank turned into a password.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "FakeRandom.h"
#include "engine/PasswordGenerator.h"
#include "engine/SitePasswords.h"
#include "support/StringHelpers.h"

namespace kw {
namespace {

// A parse error is recorded as a test failure, yet the caller still gets usable rules, those of an
// empty text. ADD_FAILURE is used because the ASSERT macros need a function returning void.
SiteRules Parse(std::u16string_view text) {
    SiteRulesParse parsed = SiteRules::Parse(text);
    if (!parsed.rules) ADD_FAILURE() << ToUtf8(text) << ": " << ToUtf8(parsed.error.message);
    return parsed.rules ? std::move(*parsed.rules) : *SiteRules::Parse(u"").rules;
}

// The rules' meaning written out again, independently of the engine: every requirement gets a position
// of its own holding one of its characters (tried in every way), and no run is longer than the limit.
bool AssignFrom(std::u16string_view password, const std::vector<std::u16string>& requirements,
                std::size_t next, std::vector<bool>& taken) {
    // Every requirement has found a position. With no requirements at all this holds at once for
    // any password.
    if (next == requirements.size()) return true;
    for (std::size_t i = 0; i < password.size(); ++i) {
        // A position serves one requirement only, so a character that fits two of them still
        // counts for one.
        if (taken[i] || requirements[next].find(password[i]) == std::u16string::npos) continue;
        taken[i] = true;
        if (AssignFrom(password, requirements, next + 1, taken)) return true;
        // Giving the position back is what makes the search complete. For "ba" with requirements
        // "ab" and "b", the first try puts "ab" on the b and leaves "b" without a place; the
        // second puts it on the a, and "b" then fits.
        taken[i] = false;
    }
    return false;
}

bool ValidByHand(std::u16string_view password, const std::vector<std::u16string>& requirements,
                 int runLimit) {
    int run = 0;
    for (std::size_t i = 0; i < password.size(); ++i) {
        // The length of the run ending here: "aab" gives 1, 2, 1. It starts at 1, so a limit of 0
        // rejects every password that is not empty.
        run = (i > 0 && password[i] == password[i - 1]) ? run + 1 : 1;
        if (run > runLimit) return false;
    }
    std::vector<bool> taken(password.size());
    return AssignFrom(password, requirements, 0, taken);
}

// Tries each string of the given length over the alphabet, so the work is the alphabet's size to
// the power of the length: four characters at length 6 make 4096 strings.
std::set<std::u16string> AllValid(const std::u16string& alphabet, int length,
                                  const std::vector<std::u16string>& requirements, int runLimit) {
    std::set<std::u16string> valid;
    std::u16string password(static_cast<std::size_t>(length), u' ');
    // A std::function because the lambda calls itself, which it could not do through a variable
    // declared with auto.
    std::function<void(int)> fill = [&](int i) {
        if (i == length) {
            if (ValidByHand(password, requirements, runLimit)) valid.insert(password);
            return;
        }
        for (const char16_t c : alphabet) {
            // The one buffer is overwritten in place. Nothing needs undoing, since deeper
            // positions are filled again before the string is checked.
            password[static_cast<std::size_t>(i)] = c;
            fill(i + 1);
        }
    };
    fill(0);
    return valid;
}

// The alphabet and the requirements are worked out by hand from the rules and the exclusion, so a
// change to one has to be carried over to the others. The alphabet is listed in character order,
// as the test compares it literally.
struct Small {
    std::u16string rules;
    std::u16string exclusion;
    std::u16string alphabet;                   // what remains to draw from
    std::vector<std::u16string> requirements;  // their characters, after the exclusion
    int runLimit;                              // 99: none
};

// The cases combine what makes counting hard: repeated and overlapping requirements, run limits
// down to 0, and exclusions that shrink a requirement. In the last case the exclusion leaves x and
// y of the lowercase letters, so with the 1 the alphabet is "1xy" and the first requirement covers
// all of it.
const Small SmallCases[] = {
    {u"required: [ab]; required: [b]; allowed: [c]", u"", u"abc", {u"ab", u"b"}, 99},
    {u"required: [a]; required: [a]; allowed: [bc]; max-consecutive: 1", u"", u"abc", {u"a", u"a"}, 1},
    // Three requirements over three characters, each pair overlapping.
    {u"required: [ab]; required: [bc]; required: [ca]; max-consecutive: 2",
     u"",
     u"abc",
     {u"ab", u"bc", u"ca"},
     2},
    {u"required: [abc]; required: [a]; required: [a]; allowed: [d]; max-consecutive: 2",
     u"",
     u"abcd",
     {u"abc", u"a", u"a"},
     2},
    {u"required: [ab], [c]; required: [c]; max-consecutive: 3; allowed: [d]",
     u"",
     u"abcd",
     {u"abc", u"c"},
     3},
    {u"required: [ab]; required: [ab]; required: [ab]; allowed: [c]; max-consecutive: 2",
     u"",
     u"abc",
     {u"ab", u"ab", u"ab"},
     2},
    {u"allowed: [ab]; max-consecutive: 1", u"", u"ab", {}, 1},
    {u"allowed: [ab]; max-consecutive: 0", u"", u"ab", {}, 0},
    {u"required: [abc]; required: [c]; allowed: [d]", u"a", u"bcd", {u"bc", u"c"}, 99},
    // A named class overlapping two sets, most of it excluded.
    {u"required: lower, [1]; required: [1]; required: [x1]; max-consecutive: 2",
     u"abcdefghijklmnopqrstuvwz",
     u"1xy",
     {u"1xy", u"1", u"1x"},
     2},
};

TEST(SitePasswords, CountsAndRanksMatchEnumeration) {
    for (const Small& c : SmallCases) {
        const SitePasswords passwords(Parse(c.rules), c.exclusion);
        ASSERT_EQ(passwords.Alphabet(), c.alphabet) << ToUtf8(c.rules);
        // Some cases never get there: two letters with a run limit of 1 can only alternate, which
        // makes two passwords at any length. It then stays 0 and the length search is not checked.
        int firstOfFour = 0;  // the first length with at least four valid passwords
        for (int length = 1; length <= 6; ++length) {
            const std::set<std::u16string> valid = AllValid(c.alphabet, length, c.requirements, c.runLimit);
            if (firstOfFour == 0 && valid.size() >= 4) firstOfFour = length;
            const std::string context = ToUtf8(c.rules) + " length " + std::to_string(length);
            ASSERT_EQ(passwords.Count(length), BigUnsigned(valid.size())) << context;
            // All valid passwords are equally likely, so the entropy is the logarithm of their
            // number; where there is none, 0 is expected.
            EXPECT_DOUBLE_EQ(passwords.Entropy(length).shannon,
                             valid.empty() ? 0.0 : std::log2(static_cast<double>(valid.size())))
                << context;
            // Happens for instance at length 1 with two requirements, as each needs its own
            // position. A count of zero must come with a reason, and there is nothing to rank.
            if (valid.empty()) {
                EXPECT_NE(passwords.WhyNothingToDraw(length), SiteRulesProblem::None) << context;
                continue;
            }
            ASSERT_EQ(passwords.WhyNothingToDraw(length), SiteRulesProblem::None) << context;
            // Every rank gives a different valid password, so a uniform rank gives a uniform password.
            SiteSampler sampler(passwords, length);
            ASSERT_TRUE(sampler.Ready()) << context;
            std::set<std::u16string> ranked;
            std::u16string out(static_cast<std::size_t>(length), u'?');
            for (std::uint64_t rank = 0; rank < valid.size(); ++rank) {
                // Unrank writes through the bare pointer, so the buffer is given the full length
                // beforehand.
                ASSERT_TRUE(sampler.Unrank(rank, out.data()));
                EXPECT_TRUE(valid.count(out)) << context << ": rank " << rank << " gives " << ToUtf8(out);
                ranked.insert(out);
            }
            // As many different results as there are valid passwords, each of them valid, means
            // that no password is left out or given twice.
            EXPECT_EQ(ranked.size(), valid.size()) << context;
        }
        // The length search counts all lengths in one pass, runs tracked from the start.
        if (firstOfFour > 0) {
            // Two bits are four passwords, which is why the loop above looked for the first length
            // with at least four.
            EXPECT_EQ(passwords.ShortestLengthFor(2).length, firstOfFour) << ToUtf8(c.rules);
        }
    }
}

TEST(SitePasswords, LargeCountsAreExact) {
    // The third row can be followed by hand: of the 36^8 strings over digits and lowercase
    // letters, 26^8 have no digit and 8 * 10 * 26^7 have exactly one, which leaves 1969738028800
    // with two or more.
    const struct {
        std::u16string rules;
        int length;
        std::string count;  // computed apart (inclusion-exclusion over the classes, runs by their lengths)
        double bits;
    } cases[] = {
        {u"minlength: 8; maxlength: 64; max-consecutive: 2; required: lower; required: upper; "
         u"required: digit; required: special;",
         20, "2580868865603067106600895089915906867200", 130.92305254031473},
        {u"required: lower; required: upper; required: digit; required: special", 16,
         "30583281110353122281067034705920", 104.5925141352476},
        {u"required: digit; required: digit; allowed: lower", 8, "1969738028800", 40.841140905546794},
        {u"", 100,
         "205487477052359885945235685067246572845424635839739738959838742603457313014037104010284943436279"
         "326671344387862112146511720036208770768568795279366314788216602099004251084292188536525947528204517"
         "376",
         655.4588851677638},
    };
    for (const auto& c : cases) {
        const SitePasswords passwords(Parse(c.rules), u"");
        // Compared as decimal text, because these counts go beyond what a double holds exactly and
        // most of them beyond 64 bits.
        EXPECT_EQ(passwords.Count(c.length).ToDecimal(), c.count) << ToUtf8(c.rules);
        const EntropyResult entropy = passwords.Entropy(c.length);
        EXPECT_NEAR(entropy.shannon, c.bits, 1e-6) << ToUtf8(c.rules);
        // In a uniform draw no password is likelier than another, so both measures have to agree.
        EXPECT_EQ(entropy.minEntropy, entropy.shannon);
        EXPECT_TRUE(entropy.exact);
    }
}

TEST(SitePasswords, LengthsAndProblems) {
    using P = SiteRulesProblem;
    const struct {
        std::u16string rules;
        std::u16string exclusion;
        // Some rows have several faults at once and fix which one is reported. A maximum of 0 wins
        // over contradicting limits, and a run limit of 0 wins over an alphabet emptied by the
        // exclusion.
        P problem;
        // The minimum is the largest of 1, the stated minimum and the number of requirements; the
        // maximum is capped at 1024. The preferred length is 20 lowered to the maximum and then
        // raised to the minimum, so the minimum wins if they contradict: limits 9 and 8 give 9.
        int min, max, preferred;
    } cases[] = {
        {u"", u"", P::None, 1, 1024, 20},
        {u"minlength: 8; maxlength: 16", u"", P::None, 8, 16, 16},
        {u"minlength: 24", u"", P::None, 24, 1024, 24},
        {u"maxlength: 12", u"", P::None, 1, 12, 12},
        {u"maxlength: 5000", u"", P::None, 1, 1024, 20},
        // Each requirement needs a character of its own.
        {u"required: digit; required: digit; required: lower; maxlength: 4", u"", P::None, 3, 4, 4},
        {u"required: digit; required: digit; required: digit; maxlength: 2", u"", P::TooManyRequirements, 3,
         2, 3},
        {u"minlength: 9; maxlength: 8", u"", P::LengthLimitsContradict, 9, 8, 9},
        {u"maxlength: 0", u"", P::MaxLengthZero, 1, 0, 1},
        {u"minlength: 20; maxlength: 0", u"", P::MaxLengthZero, 20, 0, 20},
        {u"minlength: 2000", u"", P::MinLengthTooLarge, 2000, 1024, 2000},
        {u"allowed: [ab]", u"ba", P::NoCharacter, 1, 1024, 20},
        // The rules' own faults, whatever the exclusion.
        {u"allowed: [\u00e4\u00f6]", u"", P::NoPrintableCharacter, 1, 1024, 20},
        {u"allowed: [\u00e4]", u"abc", P::NoPrintableCharacter, 1, 1024, 20},
        {u"required: digit; required: [\u00e4\u00f6]", u"", P::RequirementWithoutCharacter, 2, 1024, 20},
        {u"max-consecutive: 0; allowed: digit", u"0123456789", P::MaxConsecutiveZero, 1, 1024, 20},
        // A set of the space alone makes it a member.
        {u"allowed: [ ]", u"", P::None, 1, 1024, 20},
        {u"allowed: [ ]", u" ", P::NoCharacter, 1, 1024, 20},
        {u"required: [ab]; allowed: digit", u"xab", P::RequirementEmptied, 1, 1024, 20},
        {u"required: digit; required: [ ]", u"", P::None, 2, 1024, 20},
        // 2^17 combinations of met requirements.
        {u"required: [a]; required: [b]; required: [c]; required: [d]; required: [e]; required: [f]; "
         u"required: [g]; required: [h]; required: [i]; required: [j]; required: [k]; required: [l]; "
         u"required: [m]; required: [n]; required: [o]; required: [p]; required: [q]",
         u"", P::TooComplex, 17, 1024, 20},
    };
    for (const auto& c : cases) {
        const SitePasswords passwords(Parse(c.rules), c.exclusion);
        EXPECT_EQ(passwords.Problem(), c.problem) << ToUtf8(c.rules);
        const SiteLengthRange lengths = passwords.Lengths();
        EXPECT_EQ(lengths.min, c.min) << ToUtf8(c.rules);
        EXPECT_EQ(lengths.max, c.max) << ToUtf8(c.rules);
        EXPECT_EQ(lengths.preferred, c.preferred) << ToUtf8(c.rules);
        // Asking at the preferred length must report the same problem as the rules as a whole, and
        // none where the rules are fine.
        EXPECT_EQ(passwords.WhyNothingToDraw(lengths.preferred), c.problem) << ToUtf8(c.rules);
    }
    // The two sets after one "required" form a single requirement, which the exclusion empties
    // completely, while the lowercase letters only lose three characters. Requirements are
    // numbered from 0, so the emptied one is 1.
    const SitePasswords emptied(Parse(u"required: digit; required: [ab], [c]; allowed: lower"), u"abc");
    EXPECT_EQ(emptied.EmptiedRequirement(), 1);

    const SitePasswords minimum(Parse(u"minlength: 8; maxlength: 10; required: digit; max-consecutive: 3"),
                                u"");
    // 7 and 11 lie just outside the limits of 8 and 10. The count outside them is zero even though
    // strings of that length could meet the requirement.
    EXPECT_EQ(minimum.WhyNothingToDraw(7), P::LengthOutOfRange);
    EXPECT_EQ(minimum.WhyNothingToDraw(11), P::LengthOutOfRange);
    EXPECT_TRUE(minimum.Count(7).IsZero());
    EXPECT_EQ(minimum.WhyNothingToDraw(8), P::None);
    EXPECT_EQ(SitePasswords(Parse(u"required: digit; max-consecutive: 0"), u"").WhyNothingToDraw(8),
              P::MaxConsecutiveZero);
    // Here no exclusion is involved: the second requirement has no printable character to begin
    // with and is reported by the same index.
    const SitePasswords noAscii(Parse(u"required: digit; required: [\u00e4]"), u"");
    EXPECT_EQ(noAscii.EmptiedRequirement(), 1);
    // Two different characters needed, one available, never twice in a row.
    EXPECT_EQ(SitePasswords(Parse(u"required: [a]; required: [a]; allowed: [a]; max-consecutive: 1"), u"")
                  .WhyNothingToDraw(3),
              P::NoValidPassword);
}

TEST(SitePasswords, ShortestLengthForBits) {
    using P = SiteRulesProblem;
    // Empty rules leave 94 characters to draw from, so each position adds about 6.55 bits.
    const double perCharacter = std::log2(94.0);
    const struct {
        std::u16string rules;
        double bits;
        P problem;
        // When the bits cannot be reached, the result is the longest allowed length with the
        // entropy it does have: 12 characters give about 78.7 of the 100 bits. For the other
        // problems length and entropy are both 0.
        int length;
        double entropy;
    } cases[] = {
        {u"", 100, P::None, 16, 16 * perCharacter},  // 94^15 is 2^98.3
        {u"maxlength: 12", 100, P::BitsUnreachable, 12, 12 * perCharacter},
        {u"minlength: 20", 10, P::None, 20, 20 * perCharacter},
        // Whole bits compare exactly: 2^5 passwords are 5 bits.
        {u"allowed: [ab]", 5, P::None, 5, 5},
        {u"allowed: [ab]", 5.5, P::None, 6, 6},
        {u"allowed: [ab]; maxlength: 4", 5, P::BitsUnreachable, 4, 4},
        {u"minlength: 9; maxlength: 8", 5, P::LengthLimitsContradict, 0, 0},
        {u"required: [a]; required: [a]; allowed: [a]; max-consecutive: 1", 1, P::NoValidPassword, 0, 0},
    };
    for (const auto& c : cases) {
        const SiteLengthForBits found = SitePasswords(Parse(c.rules), u"").ShortestLengthFor(c.bits);
        EXPECT_EQ(found.problem, c.problem) << ToUtf8(c.rules);
        EXPECT_EQ(found.length, c.length) << ToUtf8(c.rules);
        // The entropy belongs to the length found, not to the bits asked for: a request for 10
        // bits with a minimum length of 20 reports the strength of all 20 characters.
        EXPECT_NEAR(found.entropy.shannon, c.entropy, 1e-9) << ToUtf8(c.rules);
    }
}

// The generator's side: the pool's values in, passwords out.
class SiteGenerator : public ::testing::Test {
protected:
    // Queues a whole password's characters as the exact draws over the alphabet give them.
    void QueueCharacters(const std::u16string& alphabet, const std::u16string& password) {
        // Queues one value per character, chosen to give its index in the alphabet: b in "abc" is
        // index 1 of 3. A character outside the alphabet has no such index and must not be passed.
        for (const char16_t c : password)
            fake.streams.Values(PoolSiteRules,
                                {test::UniformValueFor(static_cast<std::uint32_t>(alphabet.find(c)),
                                                       static_cast<std::uint32_t>(alphabet.size()))});
    }
    // Queues the draw of a rank below a count of `bits` bits (below 2^32): the masked top limb.
    void QueueRank(std::uint32_t rank, int bits) {
        // The draw spans all values of that many bits, so ranks at or above the count can be
        // queued as well. bits has to stay below 32, since shifting a 32-bit value by its full
        // width is undefined.
        fake.streams.Draws(PoolSiteRules, 0, (std::uint32_t{1} << bits) - 1, {rank});
    }

    test::FakeRandom fake;
    test::FakeHost host;
    test::FakeList list;
    PasswordGenerator generator{host.Hooks()};
};

// Whole passwords: each of the 27 strings drawn once; a valid one is kept, an invalid one is followed by
// the next attempt. Every valid password comes out exactly once, so given the draws' uniformity, the kept
// password is uniform over the valid ones.
TEST_F(SiteGenerator, WholePasswordsKeepEachValidOneOnce) {
    const SiteRules rules = Parse(u"required: [ab]; allowed: [c]; max-consecutive: 2");
    const SitePasswords passwords(rules, u"");
    // Makes sure that this rule set takes the whole password path. The three invalid strings are
    // aaa, bbb and ccc, each a run of three.
    ASSERT_TRUE(SiteSampler(passwords, 3).DrawsWholePasswords());  // 24 of 27 are valid
    const std::u16string alphabet = u"abc";
    const std::set<std::u16string> valid = AllValid(alphabet, 3, {u"ab"}, 2);
    ASSERT_EQ(valid.size(), 24u);
    std::vector<std::u16string> strings;
    for (const char16_t x : alphabet)
        for (const char16_t y : alphabet)
            for (const char16_t z : alphabet) strings.push_back({x, y, z});
    const std::u16string next = u"cab";  // what the attempt after an invalid string draws
    for (const auto& s : strings) {
        QueueCharacters(alphabet, s);
        // An invalid string costs a second attempt, so its replacement has to follow directly in
        // the queue; otherwise all later strings would be out of step.
        if (!valid.count(s)) QueueCharacters(alphabet, next);
    }
    std::map<std::u16string, int> kept;
    for (const auto& s : strings) {
        const std::u16string password = generator.GenerateSiteRules(rules, 3, u"");
        EXPECT_EQ(password, valid.count(s) ? s : next) << ToUtf8(s);
        // The replacements are left out of the tally, or "cab" would be counted three times too
        // often.
        if (valid.count(s)) ++kept[password];
    }
    EXPECT_EQ(kept.size(), valid.size());
    for (const auto& [password, times] : kept) EXPECT_EQ(times, 1) << ToUtf8(password);
}

// By rank: every rank below the count drawn once (a draw at or above the count is drawn again) gives
// every valid password once.
TEST_F(SiteGenerator, RanksGiveEachValidPasswordOnce) {
    const SiteRules rules =
        Parse(u"required: [a]; required: [a]; required: [b]; allowed: [cd]; max-consecutive: 1");
    const SitePasswords passwords(rules, u"");
    const SiteSampler sampler(passwords, 5);
    // Few strings are valid here, 90 of 4^5 = 1024, so the sampler draws by rank instead of trying
    // whole strings.
    ASSERT_FALSE(sampler.DrawsWholePasswords());
    const std::set<std::u16string> valid = AllValid(u"abcd", 5, {u"a", u"a", u"b"}, 1);
    ASSERT_EQ(sampler.Count(), BigUnsigned(valid.size()));
    const int bits = sampler.Count().BitLength();
    const auto count = static_cast<std::uint32_t>(valid.size());
    // The highest value of the count's bit length: 90 needs 7 bits, which makes it 127. No rank
    // reaches it, so it has to be drawn again.
    const std::uint32_t miss = (std::uint32_t{1} << bits) - 1;
    ASSERT_GE(miss, count);
    for (std::uint32_t rank = 0; rank < count; ++rank) {
        if (rank % 3 == 0) QueueRank(miss, bits);  // at or above the count: drawn again
        QueueRank(rank, bits);
    }
    // The list asks for exactly as many passwords as there are ranks queued, so every rank is used
    // once and the misses add no lines.
    generator.GenerateSiteRules(rules, 5, u"", &list, count);
    ASSERT_EQ(list.lines.size(), valid.size());
    // The set alone would hide repeats; together with the equal number of lines it shows that each
    // password appears exactly once.
    EXPECT_EQ(std::set<std::u16string>(list.lines.begin(), list.lines.end()), valid);
}

// After MaxWholeTries invalid strings, the password is drawn by rank: still uniform, never stuck.
TEST_F(SiteGenerator, WholePasswordsFallBackToRanks) {
    const SiteRules rules = Parse(u"required: [ab]; allowed: [c]; max-consecutive: 2");
    const SitePasswords passwords(rules, u"");
    SiteSampler sampler(passwords, 3);
    // Uses up all the tries with strings that cannot be valid: both break the run limit of 2, and
    // "ccc" also lacks a or b. One valid string among them would end the attempts early.
    for (int i = 0; i < SiteSampler::MaxWholeTries; ++i) QueueCharacters(u"abc", i % 2 ? u"ccc" : u"aaa");
    QueueRank(30, 5);  // 24 valid passwords: 30 is missed
    QueueRank(17, 5);
    std::u16string expected(3, u' ');
    // The expected password comes from the sampler itself, so the test fixes which rank is used
    // and not how ranks are ordered.
    ASSERT_TRUE(sampler.Unrank(17, expected.data()));
    EXPECT_EQ(generator.GenerateSiteRules(rules, 3, u""), expected);
}

TEST_F(SiteGenerator, ListsReportProgressAndStop) {
    std::mt19937 rng(11);
    // Random values instead of chosen ones, as the lines are checked for validity and not for
    // their text. There are far more than the 2500 characters of the first list, which leaves room
    // for rejected attempts and the second run.
    for (int i = 0; i < 20000; ++i) fake.streams.Values(PoolSiteRules, {static_cast<std::uint32_t>(rng())});
    const SiteRules rules = Parse(
        u"minlength: 8; maxlength: 12; max-consecutive: 2; required: lower; required: digit; required: [!#]");
    // With a list the passwords go there and the returned string is empty.
    EXPECT_EQ(generator.GenerateSiteRules(rules, 10, u"", &list, 250), u"");
    ASSERT_EQ(list.lines.size(), 250u);
    EXPECT_EQ(host.Percents(), (std::vector<int>{39, 79}));
    EXPECT_EQ(list.depth, 0);
    const std::u16string lower = u"abcdefghijklmnopqrstuvwxyz";
    for (const auto& line : list.lines) {
        ASSERT_EQ(line.size(), 10u);
        for (const char16_t c : line)
            EXPECT_TRUE(lower.find(c) != std::u16string::npos || (c >= u'0' && c <= u'9') || c == u'!' ||
                        c == u'#');
        // Judged by the independent check, with the rules' sets written out again by hand.
        EXPECT_TRUE(ValidByHand(line, {lower, u"0123456789", u"!#"}, 2)) << ToUtf8(line);
    }
    host.Reset();
    // The stop question is asked for each password, so stopping at the seventh leaves seven lines
    // rather than a full hundred.
    host.stopAtQuestion = 7;
    generator.GenerateSiteRules(rules, 10, u"", &list, 1000);
    EXPECT_EQ(list.lines.size(), 7u);
    EXPECT_FALSE(generator.Running());
}

TEST_F(SiteGenerator, NothingToDrawStartsNoRun) {
    const SiteRules rules = Parse(u"minlength: 8; maxlength: 12; required: [ab]");
    // 7 and 13 fall just outside the length limits; at length 10 the exclusion takes both
    // characters of the requirement.
    for (const auto& [length, exclusion] :
         std::vector<std::pair<int, std::u16string>>{{7, u""}, {13, u""}, {10, u"ab"}}) {
        list.lines = {u"old"};
        host.Reset();
        EXPECT_EQ(generator.GenerateSiteRules(rules, length, exclusion, &list, 5), u"");
        EXPECT_TRUE(list.lines.empty());
        EXPECT_TRUE(host.events.empty());
        // The same request without a list must give an empty password too.
        EXPECT_EQ(generator.GenerateSiteRules(rules, length, exclusion), u"");
    }
}

}  // namespace
}  // namespace kw
