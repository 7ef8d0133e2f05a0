#pragma once

// The entropy of one password of a configuration, computed from the compiled configuration and the
// exact probabilities of the engine's draws, never from samples. docs/entropy.md derives every figure.
//
// None of these functions needs a live PasswordGenerator: they touch no random pool, show no message
// and leave ActiveCharSets as they found them, so the window may call them on every keystroke.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/PatternElements.h"
#include "engine/SimpleMethod.h"
#include "support/PassphraseOptions.h"

namespace kw {

struct EntropyResult {
    double shannon = 0;     // bits
    double minEntropy = 0;  // bits: -log2 of the probability of the most likely password
    // True when shannon is the entropy itself (to within 1e-9 bits); false when it is a proven lower
    // bound. minEntropy is never above the true min-entropy either way.
    bool exact = true;
};

EntropyResult EntropyOf(const SimpleConfig& config);
EntropyResult EntropyOfPattern(std::u16string_view pattern, std::u16string_view exclusion, bool shuffle);
EntropyResult EntropyOfPronounceable(int length, int caseMode, bool useSubstitution, bool multiSubstitution);
// Exact unless a word can be read in two ways (no separator, or one that occurs inside a word) or the
// added digit cannot be told from the separator: then a proven lower bound.
EntropyResult EntropyOfPassphrase(const PassphraseOptions& options);

// For a pattern already compiled with `exclusion` (elements as PasswordGenerator::Elements() holds them).
EntropyResult EntropyOfElements(const std::vector<TEBasePtr>& elements, std::u16string_view exclusion,
                                bool shuffle);
// One element on its own: the entropy of the character it produces.
EntropyResult EntropyOfElement(const TEBase& element, std::u16string_view exclusion);

// The distribution of the character one element produces: (code point, probability), ascending by
// code point.
using CharDistribution = std::vector<std::pair<char32_t, double>>;
CharDistribution DistributionOfElement(const TEBase& element, std::u16string_view exclusion);

}  // namespace kw
