// The list's line storage: what a list of a given size may cost, and a failed growth in the middle of a run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include "support/LineStore.h"
#include "support/SystemMemory.h"

namespace kw {
namespace {

// Hands out memory like realloc while counting the bytes held, and refuses once told to.
struct CountingAllocator {
    static inline std::map<void*, std::size_t> blocks;
    static inline std::size_t held = 0;
    static inline std::size_t peak = 0;
    static inline long callsBeforeFailure = -1;  // -1: never fails

    static void* Reallocate(void* block, std::size_t bytes) {
        if (callsBeforeFailure == 0) return nullptr;
        if (callsBeforeFailure > 0) --callsBeforeFailure;
        void* moved = std::realloc(block, bytes);
        if (!moved) return nullptr;
        if (block) {
            held -= blocks[block];
            blocks.erase(block);
        }
        blocks[moved] = bytes;
        held += bytes;
        if (held > peak) peak = held;
        return moved;
    }
};

class LineStoreMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        CountingAllocator::blocks.clear();
        CountingAllocator::held = CountingAllocator::peak = 0;
        CountingAllocator::callsBeforeFailure = -1;
    }
    // The store frees with free(); the counts are not needed past the test.
    const SeamGuard growth_ = LineStore::ReplaceReallocate(&CountingAllocator::Reallocate);
};

TEST_F(LineStoreMemoryTest, EstimateCoversWhatTheStoreTakes) {
    struct Case {
        std::size_t lines;
        std::size_t length;
    };
    for (const Case c : {Case{1, 1}, Case{100, 8}, Case{4097, 0}, Case{20000, 16}, Case{70000, 3},
                         Case{3000, 1024}, Case{250000, 12}}) {
        SetUp();
        {
            LineStore store;
            const std::u16string line(c.length, u'x');
            for (std::size_t i = 0; i < c.lines; ++i) store.Append(line);
        }
        const std::uint64_t estimate = LineStore::BytesFor(c.lines, c.length);
        EXPECT_LE(CountingAllocator::peak, estimate) << c.lines << " x " << c.length;
        // An upper bound, but not a wild one: never more than twice what the lines need.
        EXPECT_LE(estimate, 2 * c.lines * (c.length * 2 + 8) + 65536) << c.lines << " x " << c.length;
    }
}

TEST_F(LineStoreMemoryTest, AFailedGrowthKeepsEveryLineSoFar) {
    LineStore store;
    // The first growth of each array succeeds; the next one, when 4096 characters are used up, fails.
    CountingAllocator::callsBeforeFailure = 2;
    std::size_t made = 0;
    try {
        for (;; ++made) store.Append(u"line" + std::u16string(1, char16_t(u'0' + made % 10)));
    } catch (const std::bad_alloc&) {
    }
    EXPECT_EQ(made, 4096u / 5);
    ASSERT_EQ(store.Count(), made);
    EXPECT_EQ(store.Line(0), u"line0");
    EXPECT_EQ(store.Line(made - 1), u"line8");
    EXPECT_EQ(store.CharCount(), made * 5);
    // Once memory is there again, the store carries on where it stopped.
    CountingAllocator::callsBeforeFailure = -1;
    store.Append(u"next");
    EXPECT_EQ(store.Line(made), u"next");
}

TEST(SystemMemory, MemAvailableIsReadFromMeminfo) {
    struct Case {
        const char* text;
        std::optional<std::uint64_t> bytes;
    };
    const Case cases[] = {
        {"MemTotal:       16303040 kB\nMemFree:         1202696 kB\nMemAvailable:    9051972 kB\n",
         9051972ULL * 1024},
        {"MemAvailable: 0 kB", 0},
        {"MemTotal:       16303040 kB\n", std::nullopt},  // kernels before 3.14
        {"MemAvailable:    lots kB\n", std::nullopt},
        {"MemAvailable:    12 MB\n", std::nullopt},
        {"MemAvailable:    99999999999999999999 kB\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseMemInfoAvailable(c.text), c.bytes) << c.text;
}

TEST(SystemMemory, AReplacedQueryAnswersInsteadOfTheSystem) {
    {
        const SeamGuard query =
            ReplaceAvailableMemoryQuery([] { return std::optional<std::uint64_t>(12345); });
        EXPECT_EQ(AvailableMemory(), 12345u);
    }
    // This machine (Linux, Windows) can always tell.
    const auto system = AvailableMemory();
    ASSERT_TRUE(system.has_value());
    EXPECT_GT(*system, 0u);
}

}  // namespace
}  // namespace kw
