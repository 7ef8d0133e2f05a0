#pragma once

// What the targets that draw passwords share: a generator on cheap deterministic bytes (the fuzzer
// explores its input, not the random source), and the check that a drawn text is whole UTF-16.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/PasswordGenerator.h"
#include "support/RandomSource.h"

namespace kw::fuzz {

class CountingSource final : public RandomSource {
public:
    bool Fill(std::uint8_t* out, std::size_t n) override {
        for (std::size_t i = 0; i < n; ++i)
            out[i] = static_cast<std::uint8_t>((state = state * 1103515245u + 12345u) >> 16);
        return true;
    }

private:
    std::uint32_t state = 1;
};

// One for the process: the engine allows one live generator.
inline PasswordGenerator& Generator() {
    static PasswordGenerator* generator = [] {
        static const SeamGuard random =
            ReplaceRandomSourceFactory([] { return std::make_unique<CountingSource>(); });
        return new PasswordGenerator();
    }();
    return *generator;
}

inline bool HasLoneSurrogate(const std::u16string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            ++i;
        else if (c >= 0xD800 && c <= 0xDFFF)
            return true;
    }
    return false;
}

}  // namespace kw::fuzz
