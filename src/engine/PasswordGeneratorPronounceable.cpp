// Pronounceable words from English letter-trigram weights.
#include <algorithm>

#include "engine/CRND.h"
#include "engine/PasswordGenerator.h"
#include "engine/PasswordGeneratorRun.h"
#include "engine/TrigramWeights.h"
#include "support/Error.h"
#include "support/StringHelpers.h"

namespace kw {

namespace {
constexpr std::string_view File = "PasswordGenerator";
// A word attempt fails only on a rare dead end; this many failures in a row mean a broken table.
constexpr int MaxFailedAttempts = 30;
}  // namespace

std::u16string PasswordGenerator::BuildPronounceableWord(int length) {
    if (!BuildWord(length)) return {};
    return word;
}

bool PasswordGenerator::BuildWord(int length) {
    word.clear();
    if (length < 1 || length > MaxPasswordLength) return false;
    CryptoRandomizer* const random = RandomPools[PoolTrigram];
    if (random == nullptr) AssertFailed(File, 459);
    const TrigramTotals& totals = PairTotalsTable();

    // The first trigram by weight over the whole table: the first whose running sum exceeds r. The
    // running sums make that a binary search instead of a walk over 17,576 weights.
    const auto r = static_cast<std::int64_t>(random->Draw(0, static_cast<std::uint32_t>(totals.total - 1)));
    const std::int64_t* sums = TrigramRunningSums();
    const auto t = static_cast<int>(std::upper_bound(sums, sums + kTrigramCount, r) - sums);
    word += static_cast<char16_t>(u'a' + t / 676);
    word += static_cast<char16_t>(u'a' + t / 26 % 26);
    word += static_cast<char16_t>(u'a' + t % 26);

    while (static_cast<int>(word.size()) < length) {
        const int a = word[word.size() - 2] - u'a';
        const int b = word[word.size() - 1] - u'a';
        const std::int32_t total = totals.pair[a][b];
        if (total == 0) return false;
        const std::int16_t* row = TrigramWeights[a][b];
        for (;;) {
            // Drawn over 0 ... W: a draw of W reaches no letter and is simply repeated.
            const auto pick = static_cast<std::int32_t>(random->Draw(0, static_cast<std::uint32_t>(total)));
            std::int32_t sum = 0;
            int c = 0;
            for (; c < 26; ++c) {
                sum += row[c];
                if (sum > pick) break;
            }
            if (c < 26) {
                word += static_cast<char16_t>(u'a' + c);
                break;
            }
        }
    }
    if (static_cast<int>(word.size()) > length) word.resize(static_cast<std::size_t>(length));
    return true;
}

void PasswordGenerator::MixCase(std::u16string& text) {
    CryptoRandomizer* const random = RandomPools[PoolMixedCase];
    if (random == nullptr) AssertFailed(File, 1164);
    for (char16_t& ch : text)
        if (random->Draw(0, 1) == 1) ch = AsciiUpper(ch);
}

std::u16string PasswordGenerator::GeneratePronounceable(int length, int caseMode, bool useSubstitution,
                                                        bool multiSubstitution, StringList* list,
                                                        unsigned count) {
    if (length < 1 || length > MaxPasswordLength) {
        if (list) list->Clear();
        return {};
    }
    if (list) ClearList(*list);
    std::u16string password;
    RunBatch(
        list, count,
        [&](std::u16string& out) {
            int failures = 0;
            for (;;) {
                if (BuildWord(length)) break;
                if (++failures == MaxFailedAttempts) {
                    BuildWord(length);
                    AssertFailed(File, 385);
                }
            }
            out.assign(word);
            if (caseMode == Upper) {
                for (char16_t& ch : out) ch = AsciiUpper(ch);
            } else if (caseMode == Mixed) {
                MixCase(out);
            }
            if (useSubstitution) out = ApplySubstitution(out, multiSubstitution);
        },
        password);
    if (list) return {};
    return password;
}

}  // namespace kw
