#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/Entropy.h"
#include "engine/RequestTypes.h"
#include "engine/SimpleMethod.h"

namespace kw {

class PasswordGenerator;
class StringList;

// A pattern of the placeholder language, the characters it never uses and whether its positions are
// shuffled.
struct PatternConfig {
    std::u16string pattern;
    std::u16string exclusion;  // in force: empty when none is
    bool shuffle = false;
};

class PatternRequest {
public:
    explicit PatternRequest(PatternConfig config) : config_(std::move(config)) {}
    const PatternConfig& Config() const { return config_; }

    std::u16string Generate(PasswordGenerator& generator, StringList* list, unsigned count) const;
    EntropyResult Entropy() const;
    NothingToDraw WhyNothingToDraw() const;
    std::uint64_t LongestLine() const;
    // A pattern fixes its own length.
    std::optional<SizeRange> Sizes() const { return std::nullopt; }
    PatternRequest WithSize(int) const { return *this; }
    // The compiled pattern: every element with the entropy of its character.
    std::optional<std::string> Explain(PasswordGenerator& generator) const;

private:
    PatternConfig config_;
};

}  // namespace kw
