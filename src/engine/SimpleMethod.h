#pragma once

// The simple method, defined once: the generator, the entropy code, the window and the command-line
// tool all turn a SimpleConfig into a pattern here, and ask here whether it can draw anything.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/NothingToDraw.h"

namespace kw {

// The parameters of the simple method.
struct SimpleConfig {
    int length = 8;
    bool useLower = true;
    bool useUpper = true;
    bool useDigits = true;
    bool useSpecial = true;
    std::u16string exclusion;
};

// The placeholders of the chosen classes, in the order a, A, d, $ ("" for none).
std::u16string SimpleClasses(const SimpleConfig& config);

// The pattern the simple method runs, shuffled: one set of the chosen classes, repeated `length` times.
// Empty when the length is outside 1 ... MaxPasswordLength or no class is chosen.
std::u16string SimplePattern(const SimpleConfig& config);

// How many characters the chosen classes hold, before the exclusion.
std::size_t SimpleCharacterCount(const SimpleConfig& config);

// Neither touches a random pool or shows a warning. The length is not looked at.
NothingToDraw WhyNothingToDraw(const SimpleConfig& config);
NothingToDraw WhyNothingToDraw(std::u16string_view pattern, std::u16string_view exclusion);

}  // namespace kw
