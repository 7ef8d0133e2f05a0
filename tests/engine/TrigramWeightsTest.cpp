/*
 * Checks the trigram weight table and the two tables derived from it, the pair totals and the
 * running sums. The small helpers convert between three letters, a flat index and a weight, so
 * that failures can name the trigram. On top of fixed values and ranks, the tests compare the
 * binary search over the running sums with a plain walk over the weights, and follow the pair
 * probabilities letter by letter to find how often a word gets stuck.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/TrigramWeights.h"
#include "support/Limits.h"

namespace kw {
namespace {

// Takes lower case a to z only; the result is used as an array index without a check.
int Letter(char c) {
    return c - 'a';
}

std::int16_t Weight(const char* trigram) {
    return TrigramWeights[Letter(trigram[0])][Letter(trigram[1])][Letter(trigram[2])];
}

// Reads the letters as a base-26 number, first letter highest: ijk is (8 * 26 + 9) * 26 + 10 =
// 5652.
int Index(const char* trigram) {
    return (Letter(trigram[0]) * 26 + Letter(trigram[1])) * 26 + Letter(trigram[2]);
}

// The inverse of Index: 5652 / 676 = 8 gives i, 5652 / 26 % 26 = 9 gives j, 5652 % 26 = 10 gives
// k.
std::string Name(int index) {
    return {static_cast<char>('a' + index / 676), static_cast<char>('a' + index / 26 % 26),
            static_cast<char>('a' + index % 26)};
}

std::int16_t WeightAt(int index) {
    return TrigramWeights[index / 676][index / 26 % 26][index % 26];
}

// The generator's first-trigram pick done the slow way: walk the weights in index order and stop at
// the first whose running sum exceeds r.
int WalkPick(std::int64_t r) {
    std::int64_t running = 0;
    for (int i = 0; i < kTrigramCount; ++i) {
        running += WeightAt(i);
        // Strictly greater, because r counts from 0. With aab = 3 and aac = 1, r = 0 to 2 picks
        // aab and r = 3 picks aac; a zero weight does not move the sum and so is never picked.
        if (running > r) return i;
    }
    // Reached only when r is not below the total; SearchPick gives the same value then.
    return kTrigramCount;
}

// upper_bound finds the first sum strictly greater than r, the walk's own condition. It needs sums
// that never fall, which holds as long as no weight is negative.
int SearchPick(std::int64_t r) {
    const std::int64_t* sums = TrigramRunningSums();
    return static_cast<int>(std::upper_bound(sums, sums + kTrigramCount, r) - sums);
}

TEST(TrigramWeights, WeightsAreNonNegativeAndTotalsAreTheirSums) {
    const TrigramTotals& totals = PairTotalsTable();
    std::int64_t total = 0;
    for (int a = 0; a < 26; ++a) {
        for (int b = 0; b < 26; ++b) {
            std::int64_t row = 0;
            for (int c = 0; c < 26; ++c) {
                ASSERT_GE(TrigramWeights[a][b][c], 0) << Name((a * 26 + b) * 26 + c);
                row += TrigramWeights[a][b][c];
            }
            EXPECT_EQ(totals.pair[a][b], row);
            total += row;
        }
    }
    EXPECT_EQ(totals.total, total);
    // A second call must return the same object, not an equal copy.
    EXPECT_EQ(&PairTotalsTable(), &totals);
}

// One letter pair with its expected row; a letter not listed in nonZero is expected to have weight
// 0.
struct FixedRow {
    const char* pair;
    std::int32_t total;
    std::vector<std::pair<char, std::int16_t>> nonZero;
};

TEST(TrigramWeights, DocumentedRowsHoldExactly) {
    // clang-format off
    const std::vector<FixedRow> rows = {
        {"qu", 3748, {{'a', 1164}, {'b', 1}, {'d', 2}, {'e', 966}, {'h', 2}, {'i', 1458}, {'m', 1},
                      {'n', 1}, {'o', 125}, {'r', 3}, {'u', 5}, {'y', 20}}},
        {"th", 11151, {{'a', 967}, {'b', 30}, {'c', 15}, {'d', 25}, {'e', 3537}, {'f', 88}, {'g', 6},
                       {'h', 15}, {'i', 1504}, {'k', 3}, {'l', 181}, {'m', 189}, {'n', 94}, {'o', 1855},
                       {'p', 15}, {'q', 4}, {'r', 1273}, {'s', 70}, {'t', 10}, {'u', 331}, {'v', 3},
                       {'w', 116}, {'y', 820}}},
        {"ij", 73, {{'a', 18}, {'e', 6}, {'i', 6}, {'j', 2}, {'k', 1}, {'l', 1}, {'m', 1}, {'o', 16},
                    {'u', 22}}},
    };
    // clang-format on
    for (const FixedRow& row : rows) {
        std::array<std::int16_t, 26> expected{};
        for (auto [letter, weight] : row.nonZero) expected[Letter(letter)] = weight;
        const int a = Letter(row.pair[0]);
        const int b = Letter(row.pair[1]);
        for (int c = 0; c < 26; ++c) {
            EXPECT_EQ(TrigramWeights[a][b][c], expected[c]) << row.pair << static_cast<char>('a' + c);
        }
        // The total is a literal here, so this also catches a changed weight that a sum taken from
        // the table itself would follow.
        EXPECT_EQ(PairTotalsTable().pair[a][b], row.total) << row.pair;
    }
}

TEST(TrigramWeights, StrongestTenLeadInOrder) {
    const std::vector<std::pair<const char*, std::int16_t>> strongest = {
        {"ess", 10958}, {"ing", 10250}, {"ter", 9505}, {"ion", 9485}, {"ati", 9420},
        {"ous", 8324},  {"nes", 7933},  {"tio", 7807}, {"ent", 7676}, {"ate", 7257}};
    std::vector<int> order(kTrigramCount);
    for (int i = 0; i < kTrigramCount; ++i) order[i] = i;
    // Equal weights stay in index order, which keeps the ranking repeatable.
    std::stable_sort(order.begin(), order.end(), [](int x, int y) { return WeightAt(x) > WeightAt(y); });
    for (std::size_t i = 0; i < strongest.size(); ++i) {
        EXPECT_EQ(Name(order[i]), strongest[i].first) << "rank " << i + 1;
        EXPECT_EQ(Weight(strongest[i].first), strongest[i].second);
    }
    // Strictly below the tenth weight, so no tie can make the choice of the ten ambiguous.
    EXPECT_LT(WeightAt(order[strongest.size()]), 7257) << "rank 11 is " << Name(order[strongest.size()]);
}

TEST(TrigramWeights, FirstAndLastNonZeroInIndexOrder) {
    std::vector<std::pair<std::string, std::int16_t>> first;
    for (int i = 0; i < kTrigramCount && first.size() < 6; ++i) {
        if (WeightAt(i) != 0) first.emplace_back(Name(i), WeightAt(i));
    }
    const std::vector<std::pair<std::string, std::int16_t>> expected = {{"aab", 3}, {"aac", 1}, {"aad", 3},
                                                                        {"aaf", 3}, {"aag", 3}, {"aah", 2}};
    EXPECT_EQ(first, expected);
    EXPECT_EQ(Weight("aaa"), 0);

    // The backward search has no lower bound and relies on the table holding a non-zero weight; it
    // should stop one step below zzz.
    int last = kTrigramCount - 1;
    while (WeightAt(last) == 0) --last;
    EXPECT_EQ(Name(last), "zzy");
    EXPECT_EQ(WeightAt(last), 16);
}

// A word stops early only on a pair without continuation; jk is the one such pair any trigram leads to.
TEST(TrigramWeights, OnlyJkIsADeadEndAndOnlyIjkLeadsThere) {
    const TrigramTotals& totals = PairTotalsTable();
    EXPECT_EQ(totals.pair[Letter('j')][Letter('k')], 0);
    for (int b = 0; b < 26; ++b) {
        for (int c = 0; c < 26; ++c) {
            // Only pairs without continuation matter from here on. Each of the 26 trigrams ending
            // in such a pair must have weight 0, or it could be drawn and leave the word stuck;
            // ijk is the exception.
            if (totals.pair[b][c] != 0) continue;
            for (int a = 0; a < 26; ++a) {
                const std::string trigram = Name((a * 26 + b) * 26 + c);
                if (trigram == "ijk") {
                    EXPECT_EQ(TrigramWeights[a][b][c], 1);
                } else {
                    EXPECT_EQ(TrigramWeights[a][b][c], 0) << trigram << " leads into a dead end";
                }
            }
        }
    }
}

TEST(TrigramWeights, RunningSumsPickWhatTheWalkPicks) {
    const std::int64_t total = PairTotalsTable().total;
    // The last sum equals the total, so each r from 0 to total - 1 finds a trigram.
    EXPECT_EQ(TrigramRunningSums()[kTrigramCount - 1], total);

    std::vector<std::int64_t> draws = {0, 1, total / 2, total - 2, total - 1};
    // One walk may cross the whole table, so the range is sampled in steps instead of tried in
    // full.
    for (std::int64_t r = 0; r < total; r += 211) draws.push_back(r);
    // Both edges of the ranges that pick a few trigrams, rare and common, at both ends of the table.
    const std::int64_t* sums = TrigramRunningSums();
    for (const char* trigram : {"aab", "aac", "aad", "ess", "ijk", "qub", "thq", "zzw", "zzy"}) {
        const int i = Index(trigram);
        ASSERT_GT(WeightAt(i), 0) << trigram;
        // The draws that pick trigram i run from low to high, as many as its weight: aab has sum 3
        // and weight 3, hence 0 to 2.
        const std::int64_t low = sums[i] - WeightAt(i);
        const std::int64_t high = sums[i] - 1;
        EXPECT_EQ(WalkPick(low), i) << trigram;
        EXPECT_EQ(WalkPick(high), i) << trigram;
        for (std::int64_t r : {low - 1, low, low + 1, high - 1, high, high + 1}) {
            // Drops the neighbours outside the valid draws: low - 1 is -1 for aab, and high + 1 is
            // the total for zzy.
            if (r >= 0 && r < total) draws.push_back(r);
        }
    }
    for (std::int64_t r : draws) {
        const int picked = SearchPick(r);
        ASSERT_EQ(picked, WalkPick(r)) << "r = " << r;
        ASSERT_GT(WeightAt(picked), 0) << "r = " << r;
    }
}

// The exact chance that one attempt at the longest word runs into a pair without continuation: the first
// trigram leaves its last two letters as the pair, each further letter moves the pair by the row weights.
TEST(TrigramWeights, LongestWordRarelyHitsADeadEnd) {
    const TrigramTotals& totals = PairTotalsTable();
    std::array<std::array<double, 26>, 26> pair{};
    for (int a = 0; a < 26; ++a) {
        for (int b = 0; b < 26; ++b) {
            for (int c = 0; c < 26; ++c) {
                // Sums over the first letter, since the next draw depends only on the last two.
                pair[b][c] +=
                    static_cast<double>(TrigramWeights[a][b][c]) / static_cast<double>(totals.total);
            }
        }
    }
    double failed = 0;
    // Each pass adds one letter to a word that starts with three. The pair left after the last
    // letter is not tested, as nothing has to follow it.
    for (int letters = 3; letters < MaxPasswordLength; ++letters) {
        // A fresh array per step keeps the moves reading the old distribution while the new one
        // builds up.
        std::array<std::array<double, 26>, 26> next{};
        for (int a = 0; a < 26; ++a) {
            for (int b = 0; b < 26; ++b) {
                if (pair[a][b] == 0) continue;
                // A stuck word leaves the distribution here, so it is counted once, and the
                // division below never sees a zero total.
                if (totals.pair[a][b] == 0) {
                    failed += pair[a][b];
                    continue;
                }
                for (int c = 0; c < 26; ++c) {
                    next[b][c] += pair[a][b] * TrigramWeights[a][b][c] / totals.pair[a][b];
                }
            }
        }
        pair = next;
    }
    std::cout << "dead-end probability of one attempt at " << MaxPasswordLength << " letters: " << failed
              << '\n';
    RecordProperty("DeadEndProbability", std::to_string(failed));
    EXPECT_GT(failed, 0.0);  // ijk stays reachable
    EXPECT_LT(failed, 0.01);
}

}  // namespace
}  // namespace kw
