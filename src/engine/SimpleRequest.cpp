/*
 * Answers for one stored simple config: drawing, entropy and diagnosis are passed on, while the
 * line length and the size range are worked out here.
 */
#include "engine/SimpleRequest.h"

#include <algorithm>
#include <cmath>

#include "engine/PasswordGenerator.h"

namespace kw {

std::u16string SimpleRequest::Generate(PasswordGenerator& generator, StringList* list, unsigned count) const {
    return generator.GenerateSimple(config_, list, count);
}

EntropyResult SimpleRequest::Entropy() const {
    return EntropyOf(config_);
}

NothingToDraw SimpleRequest::WhyNothingToDraw() const {
    return kw::WhyNothingToDraw(config_);
}

std::uint64_t SimpleRequest::LongestLine() const {
    // A negative length becomes 0 before the cast, which would otherwise turn it into a huge
    // unsigned number.
    return static_cast<std::uint64_t>(std::clamp(config_.length, 0, MaxPasswordLength));
}

// A character is one of the chosen classes' characters: at most log2 of their number of bits.
std::optional<SizeRange> SimpleRequest::Sizes() const {
    // With no class chosen the count is 0 and log2(0) is minus infinity; raising it to 1 gives a
    // bound of 0 bits.
    const std::size_t characters = std::max<std::size_t>(SimpleCharacterCount(config_), 1);
    return SizeRange{SizeRange::Characters, 1, MaxPasswordLength, std::log2(static_cast<double>(characters))};
}

SimpleRequest SimpleRequest::WithSize(int length) const {
    SimpleConfig config = config_;
    config.length = length;
    return SimpleRequest(std::move(config));
}

}  // namespace kw
