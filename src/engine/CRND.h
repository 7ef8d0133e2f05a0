#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "support/Error.h"
#include "support/RandomSource.h"

namespace kw {

// A value in 0 ... n - 1 (n > 0), exactly uniform over the values of `next` (uniform W-bit words): the
// outcome of Draw's mapping (the high half of v * n), with the 2^W mod n values of v that would make some
// outcomes one value more likely rejected and drawn again (Lemire's method). Every outcome keeps exactly
// floor(2^W / n) values of v; nearly always one word is taken.
template <typename Word, typename Next>
Word UniformBelow(Word n, Next&& next) {
    static_assert(std::is_unsigned_v<Word> && sizeof(Word) <= 4);
    using Wide = std::conditional_t<(sizeof(Word) < 4), std::uint32_t, std::uint64_t>;
    constexpr int Bits = 8 * static_cast<int>(sizeof(Word));
    Wide product = static_cast<Wide>(next()) * n;
    auto low = static_cast<Word>(product);
    if (low < n) [[unlikely]] {
        const auto rejected = static_cast<Word>(static_cast<Word>(Word(0) - n) % n);  // 2^W mod n
        while (low < rejected) {
            product = static_cast<Wide>(next()) * n;
            low = static_cast<Word>(product);
        }
    }
    return static_cast<Word>(product >> Bits);
}

// A pool of random values taken from the operating system's CSPRNG in batches of N, so that the source
// is called once per N draws. Not copyable; reached through RandomPools.
template <typename T, int N>
class CRND {
public:
    static_assert(N > 0);
    static constexpr std::size_t BatchBytes = sizeof(T) * static_cast<std::size_t>(N);

    CRND();
    ~CRND() = default;
    CRND(const CRND&) = delete;
    CRND& operator=(const CRND&) = delete;

    T NextValue() {
        if (position == N) [[unlikely]]
            Refill();
        return values[static_cast<std::size_t>(position++)];
    }

    // A value in the closed range min ... max: the high half of v * (max - min + 1). One value is
    // consumed whatever the range.
    T Draw(T min, T max) {
        if (max < min) [[unlikely]]
            AssertFailed("CRND", 141);
        const std::uint64_t width = static_cast<std::uint64_t>(max - min) + 1;
        return static_cast<T>(min + ((static_cast<std::uint64_t>(NextValue()) * width) >> 32));
    }

    // A value in 0 ... n - 1, exactly uniform (UniformBelow): Draw(0, n - 1) is exact only when n is a
    // power of two.
    T DrawUniform(T n) {
        if (n == 0) [[unlikely]]
            AssertFailed("CRND", 142);
        return UniformBelow<T>(n, [this] { return NextValue(); });
    }

    // Forgets the values not yet drawn: the next draw fetches a fresh batch.
    void DropBuffered() noexcept {
        values.fill(0);
        position = N;
    }

private:
    void Refill();

    std::unique_ptr<RandomSource> provider;
    std::array<T, N> values{};
    int position = N;
};

using CryptoRandomizer = CRND<std::uint32_t, 1024>;
extern template class CRND<std::uint32_t, 1024>;

// The bank of pools, one per purpose, so that the draws of one purpose never take another's values.
enum RandomPool : int {
    PoolLetterLow = 0,  // pools 0 ... 7 follow the class numbers of the placeholders
    PoolCustomSet = 8,
    PoolShuffle = 9,
    PoolTrigram = 10,
    PoolMixedCase = 11,
    PoolSubstituteWhether = 12,
    PoolSubstituteWhich = 13,
    PoolPassphraseWord = 14,
    PoolPassphraseDigit = 15,  // the digit a passphrase may get
    PoolPassphrasePlace = 16,  // and where it goes
    PoolSiteRules = 17,        // site-rules passwords: their characters, or the rank of one
    RandomPoolCount = 18,
};

extern CryptoRandomizer* RandomPools[RandomPoolCount];

}  // namespace kw
