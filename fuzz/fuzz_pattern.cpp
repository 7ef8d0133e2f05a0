// Any text as a pattern, with any exclusion: compiling must not raise, crash, hang or read out of bounds,
// must give at most 1024 elements, the password made from them has at most one character (two code
// units) per element, and a pattern that is valid UTF-16 gives a password that is valid UTF-16.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzTarget.h"
#include "engine/PasswordGenerator.h"
#include "support/RandomSource.h"

namespace {

bool HasLoneSurrogate(const std::u16string& text) {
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

// Cheap deterministic bytes: the fuzzer explores the compiler, not the random source.
class CountingSource final : public kw::RandomSource {
public:
    bool Fill(std::uint8_t* out, std::size_t n) override {
        for (std::size_t i = 0; i < n; ++i)
            out[i] = static_cast<std::uint8_t>(state = state * 1103515245u + 12345u);
        return true;
    }

private:
    std::uint32_t state = 1;
};

kw::PasswordGenerator& Generator() {
    static kw::PasswordGenerator* generator = [] {
        static const kw::SeamGuard random =
            kw::ReplaceRandomSourceFactory([] { return std::make_unique<CountingSource>(); });
        return new kw::PasswordGenerator();
    }();
    return *generator;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte splits the input: that many code units of exclusion, the rest is the pattern.
    if (size < 1) return 0;
    std::u16string units((size - 1) / 2, u'\0');
    std::memcpy(units.data(), data + 1, units.size() * 2);
    const std::size_t split = std::min<std::size_t>(data[0], units.size());
    const std::u16string exclusion = units.substr(0, split);
    const std::u16string pattern = units.substr(split);
    if (pattern.empty()) return 0;

    auto& generator = Generator();
    generator.SetExclusion(exclusion);
    generator.CompilePattern(pattern);
    const auto& elements = generator.Elements();
    if (elements.size() > 1024) std::abort();
    const std::u16string password = generator.GenerateByPattern(pattern, exclusion, (data[0] & 1) != 0);
    if (password.size() > 2 * elements.size()) std::abort();
    if (!HasLoneSurrogate(pattern) && HasLoneSurrogate(password)) std::abort();
    return 0;
}
