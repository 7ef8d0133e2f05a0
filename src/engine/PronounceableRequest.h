/*
 * Holds the settings of one pronounceable word and answers for them: drawing, entropy, longest
 * line and the lengths that may be tried. To vary the strength, a caller takes the range from
 * Sizes and makes a request per length with WithSize, which leaves the original as it was.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Entropy.h"
#include "engine/RequestTypes.h"
#include "engine/SimpleMethod.h"
#include "support/PronounceableCase.h"

namespace kw {

class PasswordGenerator;
class StringList;

// A word built from English letter-trigram weights, in a letter case, with or without look-alikes.
struct PronounceableConfig {
    int length = 8;
    int caseMode = Lower;
    bool substitution = false;
    bool multiSubstitution = false;
};

class PronounceableRequest {
public:
    explicit PronounceableRequest(PronounceableConfig config) : config_(config) {}
    const PronounceableConfig& Config() const { return config_; }

    std::u16string Generate(PasswordGenerator& generator, StringList* list, unsigned count) const;
    EntropyResult Entropy() const;
    // None for every config: neither the length nor the options are looked at.
    NothingToDraw WhyNothingToDraw() const { return NothingToDraw::None; }
    // Length 8 gives 8, or 2 * 8 + 3 = 19 with substitution.
    std::uint64_t LongestLine() const;
    std::optional<SizeRange> Sizes() const;
    PronounceableRequest WithSize(int length) const;
    std::optional<std::string> Explain(PasswordGenerator&) const { return std::nullopt; }

private:
    PronounceableConfig config_;
};

}  // namespace kw
