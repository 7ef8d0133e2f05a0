// The sums over the trigram table (generated/TrigramWeights.cpp) that the pronounceable generator draws
// with.

#include "engine/TrigramWeights.h"

namespace kw {

const TrigramTotals& PairTotalsTable() {
    // The static local is built once, on the first call. sum cannot overflow: 26 weights of at
    // most 32767 give 851942.
    static const TrigramTotals totals = [] {
        TrigramTotals t{};
        for (int a = 0; a < 26; ++a) {
            for (int b = 0; b < 26; ++b) {
                std::int32_t sum = 0;
                for (int c = 0; c < 26; ++c) sum += TrigramWeights[a][b][c];
                t.pair[a][b] = sum;
                t.total += sum;
            }
        }
        return t;
    }();
    return totals;
}

const std::int64_t* TrigramRunningSums() {
    struct Sums {
        std::int64_t value[kTrigramCount];
    };
    // The loops follow index order, so entry i belongs to trigram [i / 676][i / 26 % 26][i % 26].
    // Weights 3, 0, 2 give 3, 3, 5: r = 3 picks the third entry, and the zero weight is never
    // picked.
    static const Sums sums = [] {
        Sums s{};
        std::int64_t running = 0;
        int i = 0;
        for (const auto& plane : TrigramWeights) {
            for (const auto& row : plane) {
                for (std::int16_t weight : row) {
                    running += weight;
                    s.value[i++] = running;
                }
            }
        }
        return s;
    }();
    return sums.value;
}

}  // namespace kw
