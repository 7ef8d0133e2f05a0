/*
 * Wraps a simple config as a request that its own methods never change: WithSize returns a new
 * one, so the same settings can be tried at several lengths within Sizes.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/Entropy.h"
#include "engine/RequestTypes.h"
#include "engine/SimpleMethod.h"

namespace kw {

// Named here only by reference or pointer, so a declaration is enough.
class PasswordGenerator;
class StringList;

// A length and character classes, less the excluded characters.
class SimpleRequest {
public:
    explicit SimpleRequest(SimpleConfig config) : config_(std::move(config)) {}
    const SimpleConfig& Config() const { return config_; }

    std::u16string Generate(PasswordGenerator& generator, StringList* list, unsigned count) const;
    EntropyResult Entropy() const;
    NothingToDraw WhyNothingToDraw() const;
    std::uint64_t LongestLine() const;
    std::optional<SizeRange> Sizes() const;
    SimpleRequest WithSize(int length) const;
    // There is no explanation for this method, and the generator is left untouched.
    std::optional<std::string> Explain(PasswordGenerator&) const { return std::nullopt; }

private:
    SimpleConfig config_;
};

}  // namespace kw
