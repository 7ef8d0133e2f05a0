#pragma once

namespace kw {

// Why a configuration makes only empty passwords.
enum class NothingToDraw {
    None,                    // it draws
    NoClass,                 // simple: no class chosen
    EveryCharacterExcluded,  // simple: the exclusion takes every character of the classes
    PatternEmpty,            // pattern: no pattern
    PatternDropsOut,         // pattern: every element drops out (excluded, or repeated 0 times)
    SiteUnknownHost,         // site: the site table has no rules for the host
    SiteRulesSyntax,         // site: the rules text does not follow the language
    SiteNoCharacter,         // site: every allowed character is excluded
    SiteRequirementEmptied,  // site: the exclusion takes every character of a requirement
    SiteUnsatisfiable,       // site: no password meets the rules (contradicting limits, max-consecutive)
    SiteLengthOutOfRange,    // site: the length asked for is outside the rules' limits
    SiteTooComplex,          // site: too many combinations of requirements to count within the limits
};

}  // namespace kw
