#include "engine/PassphraseRequest.h"

#include <algorithm>

#include "engine/PasswordGenerator.h"

namespace kw {

std::u16string PassphraseRequest::Generate(PasswordGenerator& generator, StringList* list,
                                           unsigned count) const {
    return generator.GeneratePassphrase(options_, list, count);
}

EntropyResult PassphraseRequest::Entropy() const {
    return EntropyOfPassphrase(options_);
}

// The longest word has nine letters; a separator takes two code units at most.
std::uint64_t PassphraseRequest::LongestLine() const {
    const auto words = static_cast<std::uint64_t>(std::clamp(options_.words, 0, MaxPassphraseWords));
    return words * (9 + 2) + (options_.addDigit ? 1 : 0);
}

// Twenty words are quickly tried: no bound per word is needed.
std::optional<SizeRange> PassphraseRequest::Sizes() const {
    SizeRange sizes;
    sizes.unit = SizeRange::Words;
    sizes.min = MinPassphraseWords;
    sizes.max = MaxPassphraseWords;
    return sizes;
}

PassphraseRequest PassphraseRequest::WithSize(int words) const {
    PassphraseOptions options = options_;
    options.words = words;
    return PassphraseRequest(std::move(options));
}

}  // namespace kw
