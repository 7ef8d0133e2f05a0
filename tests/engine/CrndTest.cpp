#include <gtest/gtest.h>

#if KW_TEST_POSIX
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "ExpectError.h"
#include "FakeRandom.h"
#include "engine/CRND.h"
#include "engine/PasswordGenerator.h"
#include "support/Error.h"

namespace kw {
namespace {

using test::FakeRandom;

TEST(Draw, MapsTheValueByMultiplyAndShift) {
    struct Case {
        std::uint32_t v, min, max, expected;
    };
    constexpr std::uint32_t third = 1431655765;  // floor(2^32 / 3)
    const Case cases[] = {
        {0, 5, 5, 5},
        {0xFFFFFFFF, 5, 5, 5},
        {123456789, 0, 0xFFFFFFFF, 123456789},
        {0xFFFFFFFF, 0, 0xFFFFFFFF, 0xFFFFFFFF},
        {third, 0, 2, 0},  // outcome 0 takes one value more than the others
        {third + 1, 0, 2, 1},
        {2 * third, 0, 2, 1},
        {2 * third + 1, 0, 2, 2},
        {0xFFFFFFFF, 0, 2, 2},
        {0x80000000, 1, 26, 14},
        {0xFFFFFFFF, 1, 26, 26},
        {0, 1, 26, 1},
    };
    for (const auto& c : cases) {
        FakeRandom fake;
        fake.streams.Values(0, {c.v});
        CryptoRandomizer pool;
        EXPECT_EQ(pool.Draw(c.min, c.max), c.expected) << c.v << " in " << c.min << ".." << c.max;
    }
}

TEST(Draw, ConsumesExactlyOneValueAndNoneOnBadRange) {
    FakeRandom fake;
    fake.streams.Values(0, {7, 8, 9});
    CryptoRandomizer pool;
    EXPECT_EQ(pool.Draw(5, 5), 5u);
    EXPECT_TRUE(test::RaisesError([&] { pool.Draw(1, 0); }, u"ERROR: assert failed at file: CRND (141)"));
    EXPECT_EQ(pool.NextValue(), 8u);
}

// Over every 16-bit word, each outcome keeps exactly floor(2^16 / n) words and the 2^16 mod n others are
// drawn again: exactly uniform. The 32-bit pools run the same template.
TEST(DrawUniform, EveryOutcomeKeepsTheSameNumberOfWords) {
    for (const std::uint32_t n : {1u, 2u, 3u, 7u, 94u, 1000u, 40000u, 65535u}) {
        std::vector<int> kept(n, 0);
        int again = 0;
        // A word that is kept, given as the second one so that the loop ends.
        std::uint32_t keeper = 0xFFFF;
        while ((keeper * n) % 65536 < 65536 % n) --keeper;
        for (std::uint32_t first = 0; first <= 0xFFFF; ++first) {
            int calls = 0;
            const auto outcome = UniformBelow<std::uint16_t>(
                static_cast<std::uint16_t>(n),
                [&]() -> std::uint16_t { return static_cast<std::uint16_t>(calls++ == 0 ? first : keeper); });
            ASSERT_LT(outcome, n);
            if (calls == 1)
                ++kept[outcome];
            else
                ++again;
        }
        EXPECT_EQ(again, static_cast<int>(65536 % n)) << n;
        for (std::uint32_t k = 0; k < n; ++k)
            ASSERT_EQ(kept[k], static_cast<int>(65536 / n)) << n << " outcome " << k;
    }
}

TEST(DrawUniform, KeepsDrawsMappingAndDrawsAgainForTheFavouredValues) {
    FakeRandom fake;
    // n = 3: 2^32 mod 3 = 1, so v = 0 (the one value outcome 0 has more than the others) is drawn again.
    fake.streams.Values(0, {0, 0, 0x80000000u, 0xFFFFFFFFu, 1431655766u});
    CryptoRandomizer pool;
    EXPECT_EQ(pool.DrawUniform(3), 1u);  // 0, 0, then 0x80000000, which Draw maps to 1
    EXPECT_EQ(pool.DrawUniform(3), 2u);
    EXPECT_EQ(pool.DrawUniform(3), 1u);  // 2^32 / 3 rounded up: Draw's first value of outcome 1
    EXPECT_TRUE(test::RaisesError([&] { pool.DrawUniform(0); }, u"ERROR: assert failed at file: CRND (142)"));
}

TEST(Refill, OneProviderCallPer1024DrawsAfterTheProvingFill) {
    struct Case {
        int draws, calls;
    };
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{1024, 2}, Case{1025, 3}, Case{2049, 4}}) {
        FakeRandom fake;
        CryptoRandomizer pool;
        for (int i = 0; i < c.draws; ++i) pool.Draw(0, 9);
        EXPECT_EQ(fake.streams.fills[0], c.calls) << c.draws << " draws";
    }
}

TEST(ProviderFailure, OpeningFailsWith5001AndReadingWith5002) {
    {
        FakeRandom fake;
        fake.streams.failOpenAt = 0;
        EXPECT_TRUE(test::RaisesError([] { CryptoRandomizer pool; }, u"Crypto API initialisation failed."));
    }
    {
        FakeRandom fake;
        fake.streams.failFillOf = 0;
        fake.streams.failFillAt = 1;
        EXPECT_TRUE(
            test::RaisesError([] { CryptoRandomizer pool; }, u"An error has occurred with Crypto API."));
    }
    {
        FakeRandom fake;
        fake.streams.failFillOf = 0;
        fake.streams.failFillAt = 2;
        CryptoRandomizer pool;
        EXPECT_TRUE(test::RaisesError([&] { pool.NextValue(); }, u"An error has occurred with Crypto API."));
        // The source is given up: later draws fail the same way without asking it again.
        EXPECT_TRUE(test::RaisesError([&] { pool.NextValue(); }, u"An error has occurred with Crypto API."));
        EXPECT_EQ(fake.streams.fills[0], 2);
    }
}

TEST(Bank, GeneratorBuildsAllFourteenPoolsAndReleasesThem) {
    FakeRandom fake;
    {
        PasswordGenerator generator;
        EXPECT_EQ(fake.streams.opened, RandomPoolCount);
        for (auto* pool : RandomPools) EXPECT_NE(pool, nullptr);
    }
    for (auto* pool : RandomPools) EXPECT_EQ(pool, nullptr);
}

TEST(Bank, AFailingPoolLeavesNoPoolBehind) {
    FakeRandom fake;
    fake.streams.failOpenAt = 5;
    EXPECT_TRUE(test::RaisesError([] { PasswordGenerator generator; }, u"Crypto API initialisation failed."));
    for (auto* pool : RandomPools) EXPECT_EQ(pool, nullptr);
}

TEST(Bank, ASecondLiveGeneratorFailsAndLeavesTheFirstIntact) {
    FakeRandom fake;
    fake.streams.Values(PoolCustomSet, {11, 22});
    {
        PasswordGenerator first;
        CryptoRandomizer* const pools[] = {RandomPools[0], RandomPools[PoolCustomSet], RandomPools[13]};
        EXPECT_TRUE(test::RaisesError(
            [] { PasswordGenerator second; },
            u"ERROR: a second PasswordGenerator was created while another one is alive; only one may exist "
            u"at a time."));
        EXPECT_EQ(fake.streams.opened, RandomPoolCount);  // the second opened nothing
        EXPECT_EQ(RandomPools[0], pools[0]);
        EXPECT_EQ(RandomPools[PoolCustomSet], pools[1]);
        EXPECT_EQ(RandomPools[13], pools[2]);
        EXPECT_EQ(RandomPools[PoolCustomSet]->NextValue(), 11u);
        EXPECT_EQ(first.GenerateByPattern(u"a", u"", false).size(), 1u);
    }
    // Once the first is gone, another may be made.
    EXPECT_NO_THROW(PasswordGenerator again);
}

// fork() exists on POSIX only; Windows starts every process afresh, so nothing there can repeat.
#if KW_TEST_POSIX
// Draws `count` values from pool `pool` in a child made by fork() and returns them.
std::vector<std::uint32_t> DrawInChild(int pool, std::size_t count) {
    std::vector<std::uint32_t> values(count);
    const auto bytes = static_cast<ssize_t>(count * sizeof(std::uint32_t));
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        for (auto& v : values) v = RandomPools[pool]->NextValue();
        ::_exit(::write(fds[1], values.data(), static_cast<std::size_t>(bytes)) == bytes ? 0 : 1);
    }
    ::close(fds[1]);
    EXPECT_EQ(::read(fds[0], values.data(), static_cast<std::size_t>(bytes)), bytes);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return values;
}

TEST(Bank, AChildAfterForkDropsTheValuesThePoolsHold) {
    FakeRandom fake;
    std::vector<std::uint32_t> values(2048);
    for (std::uint32_t i = 0; i < 2048; ++i) values[i] = i;
    fake.streams.Values(PoolCustomSet, values);
    PasswordGenerator generator;
    EXPECT_EQ(RandomPools[PoolCustomSet]->NextValue(), 0u);
    // The parent goes on with the batch it holds; the child fetches the next batch instead of
    // repeating it.
    EXPECT_EQ(DrawInChild(PoolCustomSet, 1), std::vector<std::uint32_t>{1024u});
    EXPECT_EQ(RandomPools[PoolCustomSet]->NextValue(), 1u);
}

TEST(Bank, ParentAndChildDrawDifferentKernelValues) {
    // The kernel's source: the child must drop both the pool's batch and the bytes fetched ahead.
    PasswordGenerator generator;
    RandomPools[PoolShuffle]->NextValue();
    const auto child = DrawInChild(PoolShuffle, 8);
    std::vector<std::uint32_t> parent(8);
    for (auto& v : parent) v = RandomPools[PoolShuffle]->NextValue();
    EXPECT_NE(parent, child);  // alike by chance once in 2^256
}
#endif

TEST(Bank, PoolsAreIndependent) {
    // Draining the shuffle pool does not change what the set pool yields.
    std::vector<std::uint32_t> alone, mixed;
    for (int drain : {0, 3000}) {
        FakeRandom fake;
        for (std::uint32_t i = 0; i < 50; ++i) fake.streams.Values(PoolCustomSet, {i * 77777u});
        PasswordGenerator generator;
        for (int i = 0; i < drain; ++i) RandomPools[PoolShuffle]->NextValue();
        auto& out = drain == 0 ? alone : mixed;
        for (int i = 0; i < 50; ++i) out.push_back(RandomPools[PoolCustomSet]->NextValue());
    }
    EXPECT_EQ(alone, mixed);
}

}  // namespace
}  // namespace kw
