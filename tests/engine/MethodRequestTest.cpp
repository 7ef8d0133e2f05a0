// What every front end asks of a method request: the size for a strength target and the longest line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "FakeRandom.h"
#include "engine/MethodRequest.h"
#include "engine/PasswordGenerator.h"
#include "support/StringHelpers.h"

namespace kw {
namespace {

SimpleRequest Simple(int length, bool lower, bool upper, bool digits, bool special,
                     std::u16string exclusion = {}) {
    return SimpleRequest({length, lower, upper, digits, special, std::move(exclusion)});
}

// Options not set here keep their defaults.
PassphraseRequest Passphrase(int words, bool digit) {
    PassphraseOptions options;
    options.words = words;
    options.addDigit = digit;
    return PassphraseRequest(options);
}

// The host stays empty because the rules are given as text. Length 0 asks for no particular
// length, so the request picks one from its rules.
SiteRulesRequest Site(std::u16string rules, int length = 0, std::u16string exclusion = {}) {
    return SiteRulesRequest({u"", std::move(rules), length, std::move(exclusion)});
}

TEST(MethodRequest, TheSmallestSizeReachesTheTargetAndTheOneBelowDoesNot) {
    struct Case {
        const char* name;
        MethodRequest request;
        double bits;
        std::optional<int> size;
    };
    // The target is divided by the bits per position and rounded up. A digit has 3.32 bits, so 100
    // bits take 31 digits (30 give 99.66). A lone character has 0 bits, so no length helps. Five
    // words give 64.6 bits, and 300 bits would take 24 words. For the site rules 30 bits would
    // take ten digits, one above maxlength.
    const Case cases[] = {
        // 94^9 is 58.99 bits, 94^10 65.55.
        {"simple, every class", Simple(8, true, true, true, true), 64, 10},
        {"simple, digits", Simple(8, false, false, true, false), 100, 31},
        {"simple, a lone character left", Simple(8, false, false, true, false, u"012345678"), 1,
         std::nullopt},
        {"simple, nothing to draw", Simple(8, false, false, false, false), 1, std::nullopt},
        {"simple, beyond the longest", Simple(8, false, false, true, false), 4000, std::nullopt},
        // 7,776 words: 12.925 bits each.
        {"passphrase", Passphrase(6, false), 64, 5},
        {"passphrase, one word", Passphrase(6, false), 12, 1},
        {"passphrase, beyond twenty words", Passphrase(6, false), 300, std::nullopt},
        {"pattern has no size", PatternRequest({u"d[4]", u"", false}), 1, std::nullopt},
        // Digits alone: 10^L passwords; L = 4 gives 13.29 bits, L = 5 16.61.
        {"site rules", Site(u"minlength: 4; maxlength: 9; required: digit"), 14, 5},
        {"site rules, never below minlength", Site(u"minlength: 4; maxlength: 9; required: digit"), 1, 4},
        {"site rules, beyond maxlength", Site(u"minlength: 4; maxlength: 9; required: digit"), 30,
         std::nullopt},
        {"site rules that allow nothing", Site(u"minlength: 9; maxlength: 4"), 1, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<SizeChoice> choice = c.request.SmallestSizeFor(c.bits);
        // Has to stop the test on a mismatch, since both optionals are dereferenced below.
        ASSERT_EQ(choice.has_value(), c.size.has_value()) << c.name;
        if (!choice) continue;
        EXPECT_EQ(choice->size, *c.size) << c.name;
        // The entropy handed back with the size must be the one a request of that size computes
        // for itself.
        EXPECT_EQ(choice->entropy.shannon, c.request.WithSize(*c.size).Entropy().shannon) << c.name;
        EXPECT_GE(choice->entropy.shannon, c.bits) << c.name;
        // Size 1 has no smaller size to compare with. Where minlength sets the answer, the size
        // below is outside the limits and has entropy 0, so the comparison still holds.
        if (*c.size > 1) {
            EXPECT_LT(c.request.WithSize(*c.size - 1).Entropy().shannon, c.bits) << c.name;
        }
    }
    // Pronounceable words have no closed form: the first length whose exact figure reaches the target,
    // found past the lengths its bound per letter rules out.
    const MethodRequest word = PronounceableRequest({8, Mixed, true, false});
    // With no figure known beforehand, the test checks the two sides of the boundary: the chosen
    // length reaches 40 bits and one letter less does not.
    const std::optional<SizeChoice> choice = word.SmallestSizeFor(40);
    ASSERT_TRUE(choice);
    EXPECT_GE(choice->entropy.shannon, 40);
    EXPECT_LT(word.WithSize(choice->size - 1).Entropy().shannon, 40);
}

// The List page sizes its storage from LongestLine: no password of the request may be longer.
TEST(MethodRequest, NoPasswordIsLongerThanTheLongestLine) {
    test::FakeRandom fake;
    // Varied draws for every pool, the same on every run.
    std::uint32_t state = 12345;
    // Unsigned arithmetic wraps at 2^32, so this sequence is well defined and the same everywhere.
    // Without it the pools would deliver zeros and the lines would hardly vary.
    for (int pool = 0; pool < RandomPoolCount; ++pool)
        for (int i = 0; i < 4096; ++i) {
            state = state * 1664525u + 1013904223u;
            fake.streams.queued[static_cast<std::size_t>(pool)].push_back(state);
        }
    // Site passwords of 20 characters, some drawn again.
    for (int i = 0; i < 65536; ++i) {
        state = state * 1664525u + 1013904223u;
        fake.streams.queued[PoolSiteRules].push_back(state);
    }
    // Twenty words, a separator of two units, title case and a digit together push the passphrase
    // towards its longest form.
    PassphraseOptions phrase;
    phrase.words = 20;
    phrase.separator = u"\U0001F511";  // two code units
    phrase.wordCase = PassphraseTitle;
    phrase.addDigit = true;
    // Lengths are in UTF-16 units, not characters. The pattern can reach 12 * 2 + 3 + 1 = 28
    // units, when each of the twelve set draws picks the two-unit character.
    const MethodRequest requests[] = {
        Simple(37, true, true, true, true),
        PatternRequest({u"{\U0001F600ad}[12]A[3]\\[", u"", true}),
        PronounceableRequest({24, Mixed, true, true}),
        PronounceableRequest({24, Upper, true, false}),
        PassphraseRequest(phrase),
        Site(u"minlength: 8; maxlength: 64; max-consecutive: 2; required: lower; required: upper; "
             u"required: digit; required: special;"),
    };
    test::FakeHost host;
    PasswordGenerator generator(host.Hooks());
    // One generator serves all the requests, so their draws continue along the same streams.
    for (const MethodRequest& request : requests) {
        const std::uint64_t longest = request.LongestLine();
        test::FakeList list;
        request.Generate(generator, &list, 200);
        ASSERT_EQ(list.lines.size(), 200u);
        for (const std::u16string& line : list.lines) {
            // LongestLine is an upper bound, so shorter lines are fine.
            EXPECT_LE(line.size(), longest);
        }
    }
}

// The length a site request draws, and why it draws nothing.
TEST(SiteRulesRequest, LengthAndReasonFollowTheRules) {
    struct Case {
        const char* name;
        SiteRulesRequest request;
        int length;
        NothingToDraw reason;
        std::optional<std::pair<int, int>> sizes;
    };
    // Without a requested length the request starts from 20 and moves it into the limits: 16 under
    // maxlength 16, 32 over minlength 32. A requested length is kept even when refused, as with
    // 17. Two required digits raise the smallest size to 2 without a minlength. A single x that
    // may not repeat fails at length 2 but not at 1, so that case still has sizes.
    const Case cases[] = {
        {"no limits: 20", Site(u""), 20, NothingToDraw::None, std::pair{1, MaxPasswordLength}},
        {"20 within maxlength", Site(u"minlength: 8; maxlength: 16"), 16, NothingToDraw::None,
         std::pair{8, 16}},
        {"20 within minlength", Site(u"minlength: 32; maxlength: 40"), 32, NothingToDraw::None,
         std::pair{32, 40}},
        {"never below the requirements", Site(u"maxlength: 3; required: digit; required: digit"), 3,
         NothingToDraw::None, std::pair{2, 3}},
        {"a length asked for", Site(u"minlength: 8", 12), 12, NothingToDraw::None,
         std::pair{8, MaxPasswordLength}},
        {"a length outside the limits", Site(u"minlength: 8; maxlength: 16", 17), 17,
         NothingToDraw::SiteLengthOutOfRange, std::pair{8, 16}},
        {"unknown host", SiteRulesRequest::ForHost(u"no-such-host.invalid"), 0,
         NothingToDraw::SiteUnknownHost, std::nullopt},
        {"syntax error", Site(u"minlength: 8; requird: digit"), 0, NothingToDraw::SiteRulesSyntax,
         std::nullopt},
        {"every character excluded", Site(u"allowed: digit", 0, u"0123456789"), 20,
         NothingToDraw::SiteNoCharacter, std::nullopt},
        {"a requirement emptied", Site(u"required: [ab]; allowed: digit", 0, u"ab"), 20,
         NothingToDraw::SiteRequirementEmptied, std::nullopt},
        {"limits that contradict", Site(u"minlength: 9; maxlength: 4"), 9, NothingToDraw::SiteUnsatisfiable,
         std::nullopt},
        {"no run allowed", Site(u"max-consecutive: 0"), 20, NothingToDraw::SiteUnsatisfiable, std::nullopt},
        {"one character that may not repeat", Site(u"allowed: [x]; max-consecutive: 1", 2), 2,
         NothingToDraw::SiteUnsatisfiable, std::pair{1, MaxPasswordLength}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.request.Length(), c.length);
        EXPECT_EQ(c.request.WhyNothingToDraw(), c.reason);
        const std::optional<SizeRange> sizes = c.request.Sizes();
        ASSERT_EQ(sizes.has_value(), c.sizes.has_value());
        if (sizes) {
            EXPECT_EQ(std::pair(sizes->min, sizes->max), *c.sizes);
            // The smallest size offered must be usable as a length without being moved again.
            EXPECT_EQ(c.request.WithSize(sizes->min).Length(), sizes->min);
        }
        // A refused request answers the same way throughout: no entropy, an empty password and no
        // explanation, whatever the reason.
        if (c.reason != NothingToDraw::None) {
            EXPECT_EQ(c.request.Entropy().shannon, 0);
            test::FakeHost host;
            PasswordGenerator generator(host.Hooks());
            EXPECT_EQ(c.request.Generate(generator, nullptr, 0), u"");
            EXPECT_FALSE(c.request.Explain(generator));
        }
    }
    const SiteRulesRequest syntax = Site(u"minlength: 8; requird: digit");
    ASSERT_TRUE(syntax.SyntaxError());
    // Positions count from 1: the misspelled word starts after the 14 characters of the first rule
    // and its space.
    EXPECT_EQ(syntax.SyntaxError()->position, 15);
}

// A host of the table finds its rules through its address; the figures are the exact count's.
TEST(SiteRulesRequest, HostRulesAndTheirExactFigures) {
    // The lookup has to drop the scheme, the www label and the path, and ignore letter case.
    const SiteRulesRequest site = SiteRulesRequest::ForHost(u"https://WWW.Aeon.co.jp/login");
    EXPECT_EQ(site.Config().host, u"aeon.co.jp");
    ASSERT_TRUE(site.Config().rules);
    EXPECT_EQ(site.WhyNothingToDraw(), NothingToDraw::None);
    const SitePasswords& passwords = *site.Passwords();
    EXPECT_EQ(site.Length(), passwords.Lengths().preferred);
    // The entropy is the base-2 logarithm of the exact number of passwords of the chosen length.
    EXPECT_DOUBLE_EQ(site.Entropy().shannon, passwords.Count(site.Length()).Log2());
    EXPECT_TRUE(site.Entropy().exact);
    // Min-entropy equals Shannon entropy only when all passwords are equally likely, so this also
    // checks that the draw is described as uniform.
    EXPECT_EQ(site.Entropy().minEntropy, site.Entropy().shannon);

    // At least two digits in three characters of [ab] and digits: 3 * 10^2 * 2 + 10^3 = 1600.
    const SiteRulesRequest small = Site(
        u"minlength: 3; maxlength: 3; required: digit; required: digit; "
        u"allowed: [ab\"]",
        0, u"\"");
    test::FakeHost host;
    PasswordGenerator generator(host.Hooks());
    EXPECT_EQ(small.Explain(generator),
              "{\"host\":\"\",\"rules\":\"minlength: 3; maxlength: 3; required: digit; required: digit; "
              "allowed: [ab\\\"]\",\"length\":3,\"alphabet\":\"0123456789ab\",\"requirements\":["
              "{\"classes\":\"digit\",\"characters\":\"0123456789\"},"
              "{\"classes\":\"digit\",\"characters\":\"0123456789\"}],\"count\":\"1600\",\"bits\":10.6439,"
              "\"leftOut\":[],\"warnings\":[]}");

    // What the rules allow but no password holds, and what the page reading dropped, with their places.
    const SiteRulesRequest page(
        {{}, u"minlength: ; maxlength: 4; required: [ab \u00a7]", 0, {}, SiteRulesReading::Page});
    const std::optional<std::string> explained = page.Explain(generator);
    ASSERT_TRUE(explained);
    // Only the parts that matter here are searched for: the alphabet without the space and the
    // section sign, and the reason given for each.
    EXPECT_NE(explained->find("\"alphabet\":\"ab\""), std::string::npos) << *explained;
    EXPECT_NE(explained->find("\"leftOut\":[{\"characters\":\" \",\"why\":\"" + std::string(LeftOutSpace) +
                              "\"},{\"characters\":\"\u00a7\",\"why\":\"" + std::string(LeftOutNonAscii) +
                              "\"}],\"warnings\":[{\"position\":12,\"message\":\"'minlength:' has no value "
                              "and is ignored\"}]}"),
              std::string::npos)
        << *explained;
}

// Passwords of the request meet its rules: every requirement its own character, the length asked for.
// The rules are counted once, when the request is made: its reason, figure, verdict, explanation and
// passwords all use that count. A size tried is a request of its own, counted once.
TEST(SiteRulesRequest, CountsOnceWhenMade) {
    // The counter runs on across tests, so the checks use the difference from this starting value.
    const std::uint64_t before = SitePasswords::CountsMade();
    const MethodRequest request = Site(u"minlength: 8; maxlength: 16; required: digit; required: upper", 12);
    // Wrapping the site request in a MethodRequest must not count again.
    EXPECT_EQ(SitePasswords::CountsMade() - before, 1u);
    test::FakeHost host;
    PasswordGenerator generator(host.Hooks());
    test::FakeList list;
    EXPECT_EQ(request.WhyNothingToDraw(), NothingToDraw::None);
    EXPECT_EQ(request.Verdict().reason, NothingToDraw::None);
    // Digits and capitals are 36 characters, and 12 of them give 62.04 bits; the two requirements
    // rule out about 2 percent of the strings, which costs only a few hundredths of a bit.
    EXPECT_GT(request.Entropy().shannon, 60);
    EXPECT_TRUE(request.Explain(generator));
    EXPECT_EQ(request.Generate(generator).size(), 12u);
    request.Generate(generator, &list, 50);
    EXPECT_EQ(list.lines.size(), 50u);
    EXPECT_EQ(SitePasswords::CountsMade() - before, 1u);
    // Another length is another count, made here and not when the entropy is first asked for.
    const MethodRequest longer = request.WithSize(16);
    EXPECT_EQ(SitePasswords::CountsMade() - before, 2u);
    EXPECT_GT(longer.Entropy().shannon, request.Entropy().shannon);
    EXPECT_EQ(SitePasswords::CountsMade() - before, 2u);
}

// What a message needs comes with the verdict: the front ends never look inside the request.
TEST(SiteRulesRequest, TheVerdictCarriesTheDetailOfItsReason) {
    const RequestVerdict syntax = MethodRequest(Site(u"minlength: 8; maxlenght: 12")).Verdict();
    EXPECT_EQ(syntax.reason, NothingToDraw::SiteRulesSyntax);
    ASSERT_TRUE(syntax.syntaxError);
    EXPECT_EQ(syntax.syntaxError->position, 15);
    // The exclusion takes a and b, so the second requirement has no character left while the
    // digits are untouched. The verdict quotes that requirement as the rules wrote it.
    const RequestVerdict emptied =
        MethodRequest(Site(u"required: digit; required: [ab]; allowed: lower", 0, u"ab")).Verdict();
    EXPECT_EQ(emptied.reason, NothingToDraw::SiteRequirementEmptied);
    EXPECT_EQ(emptied.emptiedRequirement, u"[ab]");
    // The requested 12 is reported next to the limits it breaks. The preferred length is the
    // default 20 brought down to maxlength 10.
    const RequestVerdict limits = MethodRequest(Site(u"minlength: 8; maxlength: 10", 12)).Verdict();
    EXPECT_EQ(limits.siteProblem, SiteRulesProblem::LengthOutOfRange);
    EXPECT_EQ(limits.length, 12);
    EXPECT_EQ(limits.lengths.min, 8);
    EXPECT_EQ(limits.lengths.max, 10);
    EXPECT_EQ(limits.lengths.preferred, 10);
    const RequestVerdict host = MethodRequest(SiteRulesRequest::ForHost(u"https://www.posteo.de/")).Verdict();
    EXPECT_EQ(host.host, u"posteo.de");
    // Characters the rules name but passwords leave out have fields of their own, so they do not
    // count as warnings.
    EXPECT_TRUE(host.spaceLeftOut);
    EXPECT_EQ(host.nonAsciiLeftOut, u"\u2019");
    EXPECT_TRUE(host.warnings.empty());
    const RequestVerdict simple = MethodRequest(SimpleRequest({8, false, false, false, false, {}})).Verdict();
    EXPECT_EQ(simple.reason, NothingToDraw::NoClass);
    // For other methods the site fields keep their neutral values, so a front end can read them
    // without asking which method it has.
    EXPECT_EQ(simple.siteProblem, SiteRulesProblem::None);
}

TEST(SiteRulesRequest, GeneratesPasswordsTheRulesAccept) {
    test::FakeRandom fake;
    std::uint32_t state = 777;
    // Every pool is filled, so the test does not depend on which ones a site password uses.
    for (int pool = 0; pool < RandomPoolCount; ++pool)
        for (int i = 0; i < 8192; ++i) {
            state = state * 1664525u + 1013904223u;
            fake.streams.queued[static_cast<std::size_t>(pool)].push_back(state);
        }
    test::FakeHost host;
    PasswordGenerator generator(host.Hooks());
    // The alphabet is the nine digits without 5, plus a and b. Both requirements ask for a digit,
    // and each needs its own character.
    const MethodRequest request = Site(
        u"minlength: 6; maxlength: 6; required: digit; required: digit; "
        u"allowed: [ab]; max-consecutive: 2",
        0, u"5");
    test::FakeList list;
    request.Generate(generator, &list, 100);
    ASSERT_EQ(list.lines.size(), 100u);
    for (const std::u16string& line : list.lines) {
        // Both limits are 6, so the length is exact. It also has to hold for the index arithmetic
        // below.
        ASSERT_EQ(line.size(), 6u);
        // Two equal requirements must not be met by one shared digit, hence at least 2.
        EXPECT_GE(std::count_if(line.begin(), line.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }),
                  2);
        // The allowed characters are spelled out without 5, so this catches both an excluded digit
        // and a stray character.
        EXPECT_EQ(line.find_first_not_of(u"012346789ab"), std::u16string::npos);
        // Starting at 2 keeps i - 2 in range. Two equal neighbours are allowed, three in a row are
        // not: aab passes and aaa fails.
        for (std::size_t i = 2; i < line.size(); ++i)
            EXPECT_FALSE(line[i] == line[i - 1] && line[i] == line[i - 2]) << ToUtf8(line);
    }
}

}  // namespace
}  // namespace kw
