#include "engine/PronounceableRequest.h"

#include <algorithm>
#include <cmath>

#include "engine/PasswordGenerator.h"

namespace kw {

std::u16string PronounceableRequest::Generate(PasswordGenerator& generator, StringList* list,
                                              unsigned count) const {
    return generator.GeneratePronounceable(config_.length, config_.caseMode, config_.substitution,
                                           config_.multiSubstitution, list, count);
}

EntropyResult PronounceableRequest::Entropy() const {
    return EntropyOfPronounceable(config_.length, config_.caseMode, config_.substitution,
                                  config_.multiSubstitution);
}

// With substitution a line is the word, " = " and its look-alike form of the same length.
std::uint64_t PronounceableRequest::LongestLine() const {
    const auto length = static_cast<std::uint64_t>(std::clamp(config_.length, 0, MaxPasswordLength));
    return config_.substitution ? 2 * length + 3 : length;
}

// A word of k letters is one of 26^k; MiXeD adds its coin, a single substitution at most
// 1 + log2(L) / 2 per letter (docs/entropy.md); the multi-character figure counts the shown letters only.
std::optional<SizeRange> PronounceableRequest::Sizes() const {
    double cap = std::log2(26.0) + (config_.caseMode == Mixed ? 1.0 : 0.0);
    if (config_.substitution) {
        std::size_t most = 1;
        for (int letter = 0; letter < 26; ++letter)
            most = std::max(most, SingleSubstitutionsOf(letter).size());
        cap += 1.0 + 0.5 * std::log2(static_cast<double>(most));
    }
    return SizeRange{SizeRange::Characters, 1, MaxPasswordLength, cap};
}

PronounceableRequest PronounceableRequest::WithSize(int length) const {
    PronounceableConfig config = config_;
    config.length = length;
    return PronounceableRequest(config);
}

}  // namespace kw
