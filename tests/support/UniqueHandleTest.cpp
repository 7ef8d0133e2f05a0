/*
 * Checks that UniqueHandle closes what it owns exactly once, using plain ints with -1 as the empty
 * value and a closer that records its calls.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/UniqueHandle.h"

namespace kw {
namespace {

std::vector<int> closed;

void RecordClose(int handle) {
    closed.push_back(handle);
}

using Handle = UniqueHandle<int, -1, &RecordClose>;

TEST(UniqueHandle, ClosesEachHandleItHoldsOnceAndWhatItGaveUpNever) {
    closed.clear();
    {
        Handle a(3);
        Handle moved(std::move(a));
        EXPECT_FALSE(a);
        EXPECT_TRUE(moved);
        Handle replaced(5);
        replaced = std::move(moved);  // 5 closes here, 3 moves in
        EXPECT_EQ(closed, std::vector<int>{5});
        Handle given(7);
        EXPECT_EQ(given.release(), 7);
        EXPECT_FALSE(given);
        Handle reset;
        reset.reset(9);
        reset.reset(11);  // 9 closes here
        Handle empty;
    }
    // Locals are destroyed in reverse order: reset closes 11, then replaced closes 3. The emptied,
    // released and moved-from handles add nothing.
    EXPECT_EQ(closed, (std::vector<int>{5, 9, 11, 3}));
}

}  // namespace
}  // namespace kw
