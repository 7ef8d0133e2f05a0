#pragma once

#include <cstdint>

namespace kw {

// Relative frequencies of English letter trigrams, indexed [first][second][third] by letter number
// (0 = a ... 25 = z), the third letter fastest; 0 means the sequence never occurs. Every pair of letters
// that ends a non-zero trigram has a non-zero row, except jk, which only ijk reaches.
extern const std::int16_t TrigramWeights[26][26][26];

inline constexpr int kTrigramCount = 26 * 26 * 26;

struct TrigramTotals {
    std::int32_t pair[26][26];  // the row sums of TrigramWeights
    std::int64_t total;         // the sum of all weights
};

// Computed from TrigramWeights on first use.
const TrigramTotals& PairTotalsTable();

// kTrigramCount running sums in index order: entry i is the sum of the weights 0 ... i. The first entry
// greater than r is the trigram a walk over the weights picks for r.
const std::int64_t* TrigramRunningSums();

}  // namespace kw
