#pragma once

// What the method requests share.

#include <limits>

#include "engine/Entropy.h"

namespace kw {

// The size of a password that a strength target varies: characters, or words of a passphrase.
struct SizeRange {
    enum Unit { Characters, Words };
    Unit unit = Characters;
    int min = 1;
    int max = 1;
    // A proven bound of the figure per unit (figure(k) <= k * bitsPerUnit), so that sizes below
    // bits / bitsPerUnit need not be tried: infinite when none is known, 0 when nothing is drawn.
    double bitsPerUnit = std::numeric_limits<double>::infinity();
};

struct SizeChoice {
    int size = 0;
    EntropyResult entropy;
};

}  // namespace kw
