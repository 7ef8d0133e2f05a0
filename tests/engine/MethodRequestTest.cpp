// What every front end asks of a method request: the size for a strength target and the longest line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "FakeRandom.h"
#include "engine/MethodRequest.h"
#include "engine/PasswordGenerator.h"

namespace kw {
namespace {

SimpleRequest Simple(int length, bool lower, bool upper, bool digits, bool special,
                     std::u16string exclusion = {}) {
    return SimpleRequest({length, lower, upper, digits, special, std::move(exclusion)});
}

PassphraseRequest Passphrase(int words, bool digit) {
    PassphraseOptions options;
    options.words = words;
    options.addDigit = digit;
    return PassphraseRequest(options);
}

TEST(MethodRequest, TheSmallestSizeReachesTheTargetAndTheOneBelowDoesNot) {
    struct Case {
        const char* name;
        MethodRequest request;
        double bits;
        std::optional<int> size;
    };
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
    };
    for (const Case& c : cases) {
        const std::optional<SizeChoice> choice = c.request.SmallestSizeFor(c.bits);
        ASSERT_EQ(choice.has_value(), c.size.has_value()) << c.name;
        if (!choice) continue;
        EXPECT_EQ(choice->size, *c.size) << c.name;
        EXPECT_EQ(choice->entropy.shannon, c.request.WithSize(*c.size).Entropy().shannon) << c.name;
        EXPECT_GE(choice->entropy.shannon, c.bits) << c.name;
        if (*c.size > 1) {
            EXPECT_LT(c.request.WithSize(*c.size - 1).Entropy().shannon, c.bits) << c.name;
        }
    }
    // Pronounceable words have no closed form: the first length whose exact figure reaches the target,
    // found past the lengths its bound per letter rules out.
    const MethodRequest word = PronounceableRequest({8, Mixed, true, false});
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
    for (int pool = 0; pool < RandomPoolCount; ++pool)
        for (int i = 0; i < 4096; ++i) {
            state = state * 1664525u + 1013904223u;
            fake.streams.queued[static_cast<std::size_t>(pool)].push_back(state);
        }
    PassphraseOptions phrase;
    phrase.words = 20;
    phrase.separator = u"\U0001F511";  // two code units
    phrase.wordCase = PassphraseTitle;
    phrase.addDigit = true;
    const MethodRequest requests[] = {
        Simple(37, true, true, true, true),
        PatternRequest({u"{\U0001F600ad}[12]A[3]\\[", u"", true}),
        PronounceableRequest({24, Mixed, true, true}),
        PronounceableRequest({24, Upper, true, false}),
        PassphraseRequest(phrase),
    };
    test::FakeHost host;
    PasswordGenerator generator(host.Hooks());
    for (const MethodRequest& request : requests) {
        const std::uint64_t longest = request.LongestLine();
        test::FakeList list;
        request.Generate(generator, &list, 200);
        ASSERT_EQ(list.lines.size(), 200u);
        for (const std::u16string& line : list.lines) {
            EXPECT_LE(line.size(), longest);
        }
    }
}

}  // namespace
}  // namespace kw
