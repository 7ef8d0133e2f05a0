/*
 * Searches upward from a computed starting size for the first one whose entropy meets a target.
 */
#include "engine/MethodRequest.h"

#include <algorithm>
#include <cmath>

namespace kw {

std::optional<SizeChoice> MethodRequest::SmallestSizeFor(double bits) const {
    const std::optional<SizeRange> sizes = Sizes();
    if (!sizes) return std::nullopt;
    // Sizes whose bound stays below the target cannot reach it.
    const double from = sizes->bitsPerUnit > 0 ? std::ceil(bits / sizes->bitsPerUnit) : sizes->max + 1.0;
    // Capping at max + 1 keeps the cast within int range and leaves the loop empty: with max 100,
    // a start of 200 becomes 101.
    const int first = std::max(sizes->min, static_cast<int>(std::min<double>(from, sizes->max + 1.0)));
    for (int size = first; size <= sizes->max; ++size) {
        const EntropyResult entropy = WithSize(size).Entropy();
        if (entropy.shannon >= bits) return SizeChoice{size, entropy};
    }
    return std::nullopt;
}

}  // namespace kw
