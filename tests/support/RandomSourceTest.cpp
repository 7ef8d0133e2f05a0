#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#if KW_TEST_POSIX
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "support/RandomSource.h"
#include "support/RandomSourceSystem.h"

namespace kw {
namespace {

// Its stream is the 32-bit little-endian numbers 0, 1, 2, ..., so any slip of order or repeat shows.
// Fill number `failAt` (1-based) and every later one fail.
class CountingSource final : public RandomSource {
public:
    explicit CountingSource(int failOn = 0) : failAt(failOn) {}
    bool Fill(std::uint8_t* out, std::size_t n) override {
        if (failAt != 0 && ++fills >= failAt) return false;
        for (std::size_t i = 0; i < n; ++i) out[i] = ByteAt(next++);
        return true;
    }
    static std::uint8_t ByteAt(std::size_t i) { return static_cast<std::uint8_t>((i / 4) >> (8 * (i % 4))); }

private:
    int failAt;
    int fills = 0;
    std::size_t next = 0;
};

// Scripted answers to the key container attempts, in order; records whether each asked to make one.
struct KeysetCase {
    const char* name;
    std::vector<KeysetAttempt> answers;
    std::vector<bool> expectedMakeNew;
    bool opened;
};

TEST(DefaultKeyset, OpensMakesOrOpensAgainAfterARaceAndNothingElse) {
    using A = KeysetAttempt;
    const KeysetCase cases[] = {
        {"there", {A::Opened}, {false}, true},
        {"first start", {A::NoKeyset, A::Opened}, {false, true}, true},
        // Another process made the container between our two attempts.
        {"two first starts", {A::NoKeyset, A::Exists, A::Opened}, {false, true, false}, true},
        {"made, then gone", {A::NoKeyset, A::Exists, A::NoKeyset}, {false, true, false}, false},
        {"other failure", {A::Failed}, {false}, false},
        {"making fails", {A::NoKeyset, A::Failed}, {false, true}, false},
        {"exists at first", {A::Exists}, {false}, false},
    };
    for (const KeysetCase& c : cases) {
        std::size_t next = 0;
        std::vector<bool> makeNew;
        const bool opened = OpenDefaultKeyset([&](bool m) {
            makeNew.push_back(m);
            return next < c.answers.size() ? c.answers[next++] : A::Failed;
        });
        EXPECT_EQ(opened, c.opened) << c.name;
        EXPECT_EQ(makeNew, c.expectedMakeNew) << c.name;
    }
}

std::vector<std::uint8_t> Take(RandomSource& source, std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    EXPECT_TRUE(source.Fill(bytes.data(), n));
    return bytes;
}

TEST(Prefetching, HandsOutTheInnerStreamInOrderWhateverTheSizes) {
    // The first 128 bytes are read directly, the rest through the worker.
    PrefetchingRandomSource source(std::make_unique<CountingSource>(), 64, 2);
    std::size_t at = 0;
    for (const std::size_t n : {1, 7, 56, 64, 100, 4096, 3, 129}) {
        const auto bytes = Take(source, n);
        for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(bytes[i], CountingSource::ByteAt(at + i)) << at + i;
        at += n;
    }
}

TEST(Prefetching, AFailureOfTheInnerSourceReachesTheCallerAndStays) {
    std::vector<std::uint8_t> bytes(128);
    {
        // Read directly: the third inner fill fails.
        PrefetchingRandomSource source(std::make_unique<CountingSource>(3), 64, 4);
        EXPECT_TRUE(source.Fill(bytes.data(), 100));
        EXPECT_TRUE(source.Fill(bytes.data(), 28));
        EXPECT_FALSE(source.Fill(bytes.data(), 1));
        EXPECT_FALSE(source.Fill(bytes.data(), 1));
    }
    {
        // Through the worker: 128 bytes read directly, then the worker's first chunk comes through and
        // its second fails.
        PrefetchingRandomSource source(std::make_unique<CountingSource>(3), 64, 2);
        EXPECT_TRUE(source.Fill(bytes.data(), 128));
        EXPECT_TRUE(source.Fill(bytes.data(), 64));
        EXPECT_FALSE(source.Fill(bytes.data(), 1));
        EXPECT_FALSE(source.Fill(bytes.data(), 1));
    }
}

// Notes the thread of every fill, so that a test sees whether the worker did it.
class ThreadNotingSource final : public RandomSource {
public:
    explicit ThreadNotingSource(std::vector<std::thread::id>& into) : threads(into) {}
    bool Fill(std::uint8_t* out, std::size_t n) override {
        threads.push_back(std::this_thread::get_id());
        std::memset(out, 0, n);
        return true;
    }

private:
    std::vector<std::thread::id>& threads;  // read by the test only once the source is gone
};

TEST(Prefetching, NoThreadStartsUntilTheCallerHasReadAsMuchAsTheBufferHolds) {
    std::vector<std::thread::id> threads;
    std::vector<std::uint8_t> bytes(4096);
    {
        PrefetchingRandomSource source(std::make_unique<ThreadNotingSource>(threads), 4096, 4);
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(source.Fill(bytes.data(), 4096));
        ASSERT_EQ(threads.size(), 4u);
        ASSERT_TRUE(source.Fill(bytes.data(), 4096));
    }
    const std::thread::id caller = std::this_thread::get_id();
    ASSERT_GE(threads.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(threads[i], caller) << i;
    for (std::size_t i = 4; i < threads.size(); ++i) EXPECT_NE(threads[i], caller) << i;
}

// fork() exists on POSIX only; Windows starts every process afresh, so nothing there can repeat.
#if KW_TEST_POSIX
// Takes n bytes in a child made by fork() and returns them.
std::vector<std::uint8_t> TakeInChild(RandomSource& source, std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const bool ok = source.Fill(bytes.data(), n);
        ::_exit(ok && ::write(fds[1], bytes.data(), n) == static_cast<ssize_t>(n) ? 0 : 1);
    }
    ::close(fds[1]);
    EXPECT_EQ(::read(fds[0], bytes.data(), n), static_cast<ssize_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return bytes;
}

TEST(Prefetching, AChildAfterForkNeverHandsOutWhatWasFetchedBefore) {
    PrefetchingRandomSource source(std::make_unique<CountingSource>(), 256, 4);
    Take(source, 1024);  // read directly; the next fill starts the worker
    Take(source, 12);
    const auto child = TakeInChild(source, 16);
    const auto parent = Take(source, 16);
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(parent[i], CountingSource::ByteAt(1036 + i));
    // The child goes on where the inner source stood at the fork: past the worker's first chunk at
    // least, never at bytes the parent fetched.
    std::uint32_t first = 0;
    std::memcpy(&first, child.data(), sizeof first);
    EXPECT_GE(first, (1024u + 256u) / 4);
}

TEST(Prefetching, TheSystemSourceWorksAcrossFork) {
    auto source = OpenSystemRandomSource();
    ASSERT_NE(source, nullptr);
    Take(*source, 4096);
    const auto child = TakeInChild(*source, 64);
    EXPECT_NE(Take(*source, 64), child);  // alike by chance once in 2^512
}
#endif

}  // namespace
}  // namespace kw
