/*
 * Answers for one stored pattern by handing its text, exclusion and shuffle flag on; only Generate
 * and Explain need the caller's generator.
 */
#include "engine/PatternRequest.h"

#include "engine/Explain.h"
#include "engine/PasswordGenerator.h"

namespace kw {

std::u16string PatternRequest::Generate(PasswordGenerator& generator, StringList* list,
                                        unsigned count) const {
    return generator.GenerateByPattern(config_.pattern, config_.exclusion, config_.shuffle, list, count);
}

EntropyResult PatternRequest::Entropy() const {
    return EntropyOfPattern(config_.pattern, config_.exclusion, config_.shuffle);
}

NothingToDraw PatternRequest::WhyNothingToDraw() const {
    // The kw:: is needed: inside the class the plain name finds this member, which takes no
    // arguments.
    return kw::WhyNothingToDraw(config_.pattern, config_.exclusion);
}

// A character outside the BMP takes two code units.
std::uint64_t PatternRequest::LongestLine() const {
    return PasswordGenerator::CompileStandalone(config_.pattern, config_.exclusion).size() *
           MaxUnitsPerElement;
}

std::optional<std::string> PatternRequest::Explain(PasswordGenerator& generator) const {
    // Explain leaves this exclusion and pattern set in the caller's generator; the compile has to
    // come before Elements() is read.
    generator.SetExclusion(config_.exclusion);
    generator.CompilePattern(config_.pattern);
    return ExplainJson(generator.Elements(), config_.exclusion);
}

}  // namespace kw
