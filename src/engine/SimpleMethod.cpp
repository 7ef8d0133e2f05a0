/*
 * Turns the chosen character classes into pattern text and tells why a config or a pattern yields
 * nothing. One table ties each flag to its class, and both the placeholder string and the
 * character count walk it, so they agree on what is chosen. The two checks compile a pattern and
 * look whether any element is left.
 */
#include "engine/SimpleMethod.h"

#include "engine/PasswordGenerator.h"
#include "engine/PatternElements.h"
#include "support/StringHelpers.h"

namespace kw {

namespace {

// The classes of the simple method and the pattern classes they stand for.
struct SimpleClass {
    bool SimpleConfig::*chosen;
    std::size_t index;  // into Placeholders and ClassCharSets
};
// The order of the rows is the order of the placeholders in the pattern.
constexpr SimpleClass SimpleClassTable[] = {
    {&SimpleConfig::useLower, 0},
    {&SimpleConfig::useUpper, 1},
    {&SimpleConfig::useDigits, 2},
    {&SimpleConfig::useSpecial, 7},
};

}  // namespace

std::u16string SimpleClasses(const SimpleConfig& config) {
    std::u16string classes;
    for (const SimpleClass& c : SimpleClassTable)
        if (config.*c.chosen) classes += Placeholders[c.index];
    return classes;
}

std::u16string SimplePattern(const SimpleConfig& config) {
    const std::u16string classes = SimpleClasses(config);
    if (config.length < 1 || config.length > MaxPasswordLength || classes.empty()) return {};
    // Lower case and digits with length 12 give {ad}[12].
    return u"{" + classes + u"}[" + ToU16(config.length) + u"]";
}

// The class sizes are simply added, so a character held by two chosen classes would count twice.
std::size_t SimpleCharacterCount(const SimpleConfig& config) {
    std::size_t count = 0;
    for (const SimpleClass& c : SimpleClassTable)
        if (config.*c.chosen) count += ClassCharSets[c.index].size();
    return count;
}

NothingToDraw WhyNothingToDraw(const SimpleConfig& config) {
    const std::u16string classes = SimpleClasses(config);
    // Tested before the compile, so that a missing class is never put down to the exclusion.
    if (classes.empty()) return NothingToDraw::NoClass;
    // Every character of a simple password comes from this one set.
    return PasswordGenerator::CompileStandalone(u"{" + classes + u"}", config.exclusion).empty()
               ? NothingToDraw::EveryCharacterExcluded
               : NothingToDraw::None;
}

NothingToDraw WhyNothingToDraw(std::u16string_view pattern, std::u16string_view exclusion) {
    // Empty text has a reason of its own; PatternDropsOut means there was text but no element came
    // of it.
    if (pattern.empty()) return NothingToDraw::PatternEmpty;
    return PasswordGenerator::CompileStandalone(pattern, exclusion).empty() ? NothingToDraw::PatternDropsOut
                                                                            : NothingToDraw::None;
}

}  // namespace kw
