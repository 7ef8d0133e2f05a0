#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "FakeHost.h"
#include "FakeRandom.h"
#include "engine/Entropy.h"
#include "engine/PasswordGenerator.h"
#include "engine/TrigramWeights.h"
#include "support/StringHelpers.h"

namespace kw {
namespace {

double Log2(double x) {
    return std::log2(x);
}

// -sum p log2 p over a table of probabilities.
template <typename Map>
double ShannonOf(const Map& p) {
    double h = 0;
    for (const auto& [key, q] : p)
        if (q > 0) h -= q * std::log2(q);
    return h;
}

template <typename Map>
double MinEntropyOf(const Map& p) {
    double top = 0;
    for (const auto& [key, q] : p) top = std::max(top, q);
    return -std::log2(top);
}

// Draw(0, r - 1) lands on k for the v in [first(k), first(k + 1)); counted here from the scripted-value
// helper of the fake source, independently of the engine's own counting.
double DrawP(std::uint64_t lo, std::uint64_t hi, std::uint64_t r) {
    const auto first = [r](std::uint64_t k) -> std::uint64_t {
        if (k == r) return std::uint64_t{1} << 32;
        return test::ValueFor(static_cast<std::uint32_t>(k), 0, static_cast<std::uint32_t>(r - 1));
    };
    return static_cast<double>(first(hi) - first(lo)) / 4294967296.0;
}

TEST(Entropy, SimpleMethodMatchesHandDerivedValues) {
    struct Case {
        SimpleConfig config;
        double shannon;
        double minEntropy;
    };
    // Per character of {aAd$}: 2 bits for the class, then log2 of its size; the likeliest character is a
    // digit, 1/4 * 1/10.
    const double fourClasses = 2 + (2 * Log2(26) + Log2(10) + Log2(32)) / 4;
    const Case cases[] = {
        {{16, true, true, true, true, u""}, 16 * fourClasses, 16 * Log2(40)},
        {{8, true, false, false, false, u""}, 8 * Log2(26), 8 * Log2(26)},
        {{8, true, false, false, false, u"aeiou"}, 8 * Log2(21), 8 * Log2(21)},
        {{12, false, false, true, false, u"0123456789"}, 0, 0},  // the only class is emptied
        {{0, true, true, true, true, u""}, 0, 0},
        {{1025, true, true, true, true, u""}, 0, 0},
        {{8, false, false, false, false, u""}, 0, 0},
    };
    for (const Case& c : cases) {
        const EntropyResult r = EntropyOf(c.config);
        EXPECT_NEAR(r.shannon, c.shannon, 1e-6) << c.config.length;
        EXPECT_NEAR(r.minEntropy, c.minEntropy, 1e-6) << c.config.length;
        EXPECT_TRUE(r.exact);
    }
    EXPECT_NEAR(EntropyOf({16, true, true, true, true, u""}).shannon, 102.89, 0.005);
    EXPECT_NEAR(EntropyOf({8, true, false, false, false, u""}).shannon, 37.60, 0.005);
}

TEST(Entropy, PatternsWithoutShuffleAddTheirElements) {
    // {dh}: a digit comes from d (1/2 * 1/10) and from h (1/2 * 1/16); a-f only from h.
    const double digit = 1.0 / 20 + 1.0 / 32;
    const double hexLetter = 1.0 / 32;
    const double dh = -10 * digit * Log2(digit) - 6 * hexLetter * Log2(hexLetter);
    // {d\$}: $ half of the time, each digit 1/20.
    const double dDollar = 0.5 + 0.5 * Log2(20);
    struct Case {
        const char16_t* pattern;
        const char16_t* exclusion;
        double shannon;
        double minEntropy;
    };
    const Case cases[] = {
        {u"{dh}", u"", dh, -Log2(digit)},
        {u"{dh}\\-x", u"", dh, -Log2(digit)},  // literals add nothing
        {u"{d\\$}", u"", dDollar, 1},
        {u"{d\\$}[3]a", u"", 3 * dDollar + Log2(26), 3 + Log2(26)},
        {u"{aa}{a{a}}", u"", 2 * Log2(26), 2 * Log2(26)},  // normalised duplicates, a nested set alike
        {u"{dh}", u"0123456789", Log2(6), Log2(6)},        // only h's a-f are left
        {u"{\\x\\y}[2]", u"", 2, 2},
        {u"xyz", u"xyz", 0, 0},  // everything excluded: nothing to draw
        {u"a[0]", u"", 0, 0},
    };
    for (const Case& c : cases) {
        const EntropyResult r = EntropyOfPattern(c.pattern, c.exclusion, false);
        EXPECT_NEAR(r.shannon, c.shannon, 1e-6) << ToUtf8(c.pattern);
        EXPECT_NEAR(r.minEntropy, c.minEntropy, 1e-6) << ToUtf8(c.pattern);
        EXPECT_TRUE(r.exact);
    }
}

TEST(Entropy, ShuffledPatterns) {
    struct Case {
        const char16_t* pattern;
        double shannon;
        bool exact;
    };
    const Case cases[] = {
        // Distinct literals: log2 of the number of orders.
        {u"\\a\\b\\c", Log2(6), true},
        {u"xyzqrstu", Log2(40320), true},
        // Disjoint supports: the draws plus log2 of the multinomial 13! / (2! 10! 1!) = 858.
        {u"a[2]d[10]\\P", 2 * Log2(26) + 10 * Log2(10) + Log2(858), true},
        // The literal p is also a lower-case letter: a and p form one component of 3, d another of 10.
        {u"a[2]d[10]\\p", 2 * Log2(26) + 10 * Log2(10) + Log2(286), false},
        {u"ad", Log2(26) + Log2(10) + 1, true},
        // Elements alike: the order changes nothing.
        {u"{ad}[5]{da}", 6 * (1 + (Log2(26) + Log2(10)) / 2), true},
        // Overlapping supports ({dh} and d share the digits): the draws alone, a lower bound.
        {u"{dh}d", 0, false},
        // Two components, one exact (x, x) and one not ({dh}, d): plus the 4! / (2! 2!) = 6 arrangements.
        {u"{dh}dxx", 0, false},
    };
    const double dhShannon = EntropyOfPattern(u"{dh}", u"", false).shannon;
    for (const Case& c : cases) {
        const EntropyResult r = EntropyOfPattern(c.pattern, u"", true);
        double expected = c.shannon;
        if (std::u16string_view(c.pattern) == u"{dh}d") expected = dhShannon + Log2(10);
        if (std::u16string_view(c.pattern) == u"{dh}dxx") expected = dhShannon + Log2(10) + Log2(6);
        EXPECT_NEAR(r.shannon, expected, 1e-9) << ToUtf8(c.pattern);
        EXPECT_EQ(r.exact, c.exact) << ToUtf8(c.pattern);
        EXPECT_LE(r.minEntropy, r.shannon + 1e-9) << ToUtf8(c.pattern);
    }
    // The likeliest order of distinct literals is one in 8!, up to the draws' scaling.
    EXPECT_NEAR(EntropyOfPattern(u"xyzqrstu", u"", true).minEntropy, Log2(40320), 1e-6);
}

// ---- Pronounceable words against an enumeration of the trigram table ---------------------------

struct Enumerated {
    std::map<std::string, double> words;  // conditioned on the attempt completing
};

// Every attempt at a word of n <= 4 letters, with the probabilities of the generator's draws.
Enumerated EnumerateWords(int n) {
    const TrigramTotals& totals = PairTotalsTable();
    const auto total = static_cast<std::uint64_t>(totals.total);
    std::map<std::string, double> attempts;
    double done = 0;
    std::uint64_t lo = 0;
    for (int x = 0; x < 26; ++x)
        for (int y = 0; y < 26; ++y)
            for (int z = 0; z < 26; ++z) {
                const auto w = static_cast<std::uint64_t>(TrigramWeights[x][y][z]);
                const double f = DrawP(lo, lo + w, total);
                lo += w;
                if (w == 0) continue;
                std::string word = {static_cast<char>('a' + x), static_cast<char>('a' + y),
                                    static_cast<char>('a' + z)};
                if (n <= 3) {
                    attempts[word.substr(0, static_cast<std::size_t>(n))] += f;
                    done += f;
                    continue;
                }
                const auto pair = static_cast<std::uint64_t>(totals.pair[y][z]);
                if (pair == 0) continue;  // a dead end: this attempt fails
                const double accepted = DrawP(0, pair, pair + 1);
                std::uint64_t cum = 0;
                for (int c = 0; c < 26; ++c) {
                    const auto wc = static_cast<std::uint64_t>(TrigramWeights[y][z][c]);
                    if (wc == 0) continue;
                    const double p = f * DrawP(cum, cum + wc, pair + 1) / accepted;
                    cum += wc;
                    attempts[word + static_cast<char>('a' + c)] += p;
                    done += p;
                }
            }
    Enumerated e;
    for (const auto& [word, p] : attempts) e.words[word] = p / done;
    return e;
}

TEST(Entropy, PronounceableMatchesEnumerationForShortWords) {
    for (int n = 1; n <= 4; ++n) {
        const Enumerated e = EnumerateWords(n);
        // At four letters the attempts that draw ijk die on jk; the enumeration holds no such word and
        // renormalises over the others, as the generator's retry does.
        if (n == 4) {
            EXPECT_EQ(e.words.count("ijkz") + e.words.count("ijka"), 0u);
        }
        const double h = ShannonOf(e.words);
        const double hMin = MinEntropyOf(e.words);
        for (int caseMode : {Lower, Upper}) {
            const EntropyResult r = EntropyOfPronounceable(n, caseMode, false, false);
            EXPECT_NEAR(r.shannon, h, 1e-9) << n;
            EXPECT_NEAR(r.minEntropy, hMin, 1e-9) << n;
            EXPECT_TRUE(r.exact);
        }
        const EntropyResult mixed = EntropyOfPronounceable(n, Mixed, false, false);
        EXPECT_NEAR(mixed.shannon, h + n, 1e-9) << n;
        EXPECT_NEAR(mixed.minEntropy, hMin + n, 1e-9) << n;
    }
    EXPECT_EQ(EntropyOfPronounceable(0, Lower, false, false).shannon, 0);
    EXPECT_EQ(EntropyOfPronounceable(1025, Lower, false, false).shannon, 0);
}

// Every result of single-character substitution on the words of n letters, with the case mode, read
// as whole output texts.
std::map<std::string, double> EnumerateSubstituted(int n, bool mixed) {
    static const char* const single[26] = {"4@^", "68&", "<({[", ")", "3&", "",   "96", "#", "1|!",
                                           "]",   "",    "1|",   "",  "~",  "0",  "?",  "9", "2",
                                           "5$",  "+7",  "",     "",  "",   "%*", "",   "2"};
    std::map<std::string, double> out;
    for (const auto& [word, p] : EnumerateWords(n).words) {
        // (source so far, substituted so far, probability)
        std::vector<std::tuple<std::string, std::string, double>> partial = {{"", "", p}};
        for (const char letter : word) {
            std::vector<std::tuple<std::string, std::string, double>> next;
            for (const auto& [src, sub, q] : partial) {
                const std::string entry = single[letter - 'a'];
                for (int upper = 0; upper <= (mixed ? 1 : 0); ++upper) {
                    const char cased = upper ? static_cast<char>(letter - 32) : letter;
                    const double qc = q * (mixed ? 0.5 : 1.0);
                    if (entry.empty()) {
                        next.emplace_back(src + cased, sub + cased, qc);
                        continue;
                    }
                    next.emplace_back(src + cased, sub + cased, qc * 0.5);
                    for (std::size_t k = 0; k < entry.size(); ++k)
                        next.emplace_back(src + cased, sub + entry[k],
                                          qc * 0.5 * DrawP(k, k + 1, entry.size()));
                }
            }
            partial.swap(next);
        }
        for (const auto& [src, sub, q] : partial) out[src + " = " + sub] += q;
    }
    return out;
}

TEST(Entropy, SingleSubstitutionMatchesEnumeration) {
    for (const auto& [n, mixed] : std::vector<std::pair<int, bool>>{{1, false}, {2, true}, {3, false}}) {
        const auto outputs = EnumerateSubstituted(n, mixed);
        const EntropyResult r = EntropyOfPronounceable(n, mixed ? Mixed : Lower, true, false);
        EXPECT_NEAR(r.shannon, ShannonOf(outputs), 1e-9) << n;
        EXPECT_NEAR(r.minEntropy, MinEntropyOf(outputs), 1e-9) << n;
        EXPECT_TRUE(r.exact);
    }
    // One letter leaves the multi-character method no room for a variant: it is the single method.
    const EntropyResult one = EntropyOfPronounceable(1, Lower, true, true);
    EXPECT_NEAR(one.shannon, EntropyOfPronounceable(1, Lower, true, false).shannon, 1e-12);
    EXPECT_TRUE(one.exact);
}

// Every result of multi-character substitution on the lower-case words of n letters.
std::map<std::string, double> EnumerateMulti(int n,
                                             const std::array<std::vector<std::u16string>, 26>& variants) {
    static const char* const single[26] = {"4@^", "68&", "<({[", ")", "3&", "",   "96", "#", "1|!",
                                           "]",   "",    "1|",   "",  "~",  "0",  "?",  "9", "2",
                                           "5$",  "+7",  "",     "",  "",   "%*", "",   "2"};
    std::map<std::string, double> out;
    struct State {
        int used;
        int budget;
        std::string sub;
        double p;
    };
    for (const auto& [word, p] : EnumerateWords(n).words) {
        std::vector<State> open = {{0, n, "", p}};
        while (!open.empty()) {
            const State s = open.back();
            open.pop_back();
            if (s.used == n || s.budget == 0) {
                out[word.substr(0, static_cast<std::size_t>(s.used)) + " = " + s.sub] += s.p;
                continue;
            }
            const char letter = word[static_cast<std::size_t>(s.used)];
            open.push_back({s.used + 1, s.budget - 1, s.sub + letter, s.p / 2});
            std::vector<std::string> fit;
            if (s.budget >= 2)
                for (const auto& v : variants[static_cast<std::size_t>(letter - 'a')])
                    if (static_cast<int>(v.size()) <= s.budget) fit.push_back(ToUtf8(v));
            if (!fit.empty()) {
                for (const auto& v : fit)  // uniform over the variants that fit, up to the draws' scaling
                    open.push_back({s.used + 1, s.budget - static_cast<int>(v.size()), s.sub + v,
                                    s.p / 2 / static_cast<double>(fit.size())});
                continue;
            }
            const std::string entry = single[letter - 'a'];
            if (entry.empty()) open.push_back({s.used + 1, s.budget - 1, s.sub + letter, s.p / 2});
            for (std::size_t k = 0; k < entry.size(); ++k)
                open.push_back(
                    {s.used + 1, s.budget - 1, s.sub + entry[k], s.p / 2 * DrawP(k, k + 1, entry.size())});
        }
    }
    return out;
}

TEST(Entropy, MultiSubstitutionIsALowerBound) {
    test::FakeRandom fake;
    PasswordGenerator generator;
    for (int n : {2, 3}) {
        const auto outputs = EnumerateMulti(n, generator.MultiVariantLists());
        const EntropyResult bound = EntropyOfPronounceable(n, Lower, true, true);
        EXPECT_FALSE(bound.exact);
        EXPECT_GT(bound.shannon, 0);
        EXPECT_LE(bound.shannon, ShannonOf(outputs)) << n;
        EXPECT_LE(bound.minEntropy, MinEntropyOf(outputs)) << n;
    }
    for (int n : {8, 16, 100}) {
        const EntropyResult multi = EntropyOfPronounceable(n, Mixed, true, true);
        EXPECT_FALSE(multi.exact);
        // At least the first ceil(n/4) letters and their case are shown; never more than the word gives.
        EXPECT_GT(multi.shannon, 0);
        EXPECT_LT(multi.shannon, EntropyOfPronounceable(n, Mixed, false, false).shannon);
        EXPECT_LE(multi.minEntropy, multi.shannon + 1e-9);
    }
}

// ---- Generated samples agree with the computed entropy -----------------------------------------

// The Miller-Madow estimate: the plug-in entropy of the sample plus its first-order bias.
double EstimateFromSamples(const std::map<std::u16string, int>& counts, int samples) {
    double h = 0;
    for (const auto& [text, k] : counts) {
        const double p = static_cast<double>(k) / samples;
        h -= p * std::log2(p);
    }
    return h + static_cast<double>(counts.size() - 1) / (2.0 * samples * std::log(2.0));
}

class EntropySamples : public ::testing::Test {
protected:
    void SetUp() override {
        std::mt19937 rng(20261215);
        for (int pool = 0; pool < RandomPoolCount; ++pool)
            for (int i = 0; i < Samples + 1024; ++i)
                fake.streams.Values(pool, {static_cast<std::uint32_t>(rng())});
    }
    static constexpr int Samples = 60000;
    test::FakeRandom fake;
    test::FakeHost host;
};

TEST_F(EntropySamples, ShuffledPatternWithAnOverlappingSet) {
    PasswordGenerator generator{host.Hooks()};
    test::FakeList list;
    // {dh} overlaps within itself; p is disjoint from it: 16 x 4 x 2 orders = 128 passwords.
    generator.GenerateByPattern(u"{dh}p", u"", true, &list, Samples);
    ASSERT_EQ(list.lines.size(), static_cast<std::size_t>(Samples));
    std::map<std::u16string, int> counts;
    for (const auto& line : list.lines) ++counts[line];
    const EntropyResult computed = EntropyOfPattern(u"{dh}p", u"", true);
    EXPECT_TRUE(computed.exact);
    EXPECT_NEAR(EstimateFromSamples(counts, Samples), computed.shannon, 0.02);
}

TEST_F(EntropySamples, PronounceableTwoLetters) {
    PasswordGenerator generator{host.Hooks()};
    test::FakeList list;
    generator.GeneratePronounceable(2, Lower, false, false, &list, Samples);
    std::map<std::u16string, int> counts;
    for (const auto& line : list.lines) ++counts[line];
    EXPECT_NEAR(EstimateFromSamples(counts, Samples), EntropyOfPronounceable(2, Lower, false, false).shannon,
                0.05);
}

TEST(Entropy, CompilingForEntropyLeavesTheActiveSetsAlone) {
    ActiveCharSets[0] = u"xyz";
    EntropyOfPattern(u"a[3]", u"abc", false);
    EXPECT_EQ(ActiveCharSets[0], u"xyz");
    ActiveCharSets[0].clear();
}

}  // namespace
}  // namespace kw
