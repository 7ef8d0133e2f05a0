// Any text as a pattern, with any exclusion: compiling must not raise, crash, hang or read out of bounds,
// must give at most 1024 elements, the password made from them has at most one character (two code
// units) per element, and a pattern that is valid UTF-16 gives a password that is valid UTF-16.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzGenerator.h"
#include "FuzzTarget.h"
#include "engine/PasswordGenerator.h"
#include "support/RandomSource.h"

using kw::fuzz::Generator;
using kw::fuzz::HasLoneSurrogate;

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
