#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/Entropy.h"
#include "engine/RequestTypes.h"
#include "engine/SimpleMethod.h"
#include "support/PassphraseOptions.h"

namespace kw {

class PasswordGenerator;
class StringList;

// Random words of a word list, a separator between them, a letter case and perhaps a digit.
class PassphraseRequest {
public:
    explicit PassphraseRequest(PassphraseOptions options) : options_(std::move(options)) {}
    const PassphraseOptions& Options() const { return options_; }

    std::u16string Generate(PasswordGenerator& generator, StringList* list, unsigned count) const;
    EntropyResult Entropy() const;
    NothingToDraw WhyNothingToDraw() const { return NothingToDraw::None; }
    std::uint64_t LongestLine() const;
    std::optional<SizeRange> Sizes() const;
    PassphraseRequest WithSize(int words) const;
    std::optional<std::string> Explain(PasswordGenerator&) const { return std::nullopt; }

private:
    PassphraseOptions options_;
};

}  // namespace kw
