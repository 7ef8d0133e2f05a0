#include "engine/PassphraseRequest.h"

#include "engine/PassphraseWords.h"
#include "engine/PasswordGenerator.h"

namespace kw {

std::u16string PassphraseRequest::Generate(PasswordGenerator& generator, StringList* list,
                                           unsigned count) const {
    return generator.GeneratePassphrase(options_, list, count);
}

EntropyResult PassphraseRequest::Entropy() const {
    return EntropyOfPassphrase(options_);
}

// From the chosen list's longest word; 0 for options that make nothing.
std::uint64_t PassphraseRequest::LongestLine() const {
    return LongestPassphrase(options_);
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
