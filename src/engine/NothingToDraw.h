#pragma once

namespace kw {

// Why a configuration makes only empty passwords.
enum class NothingToDraw {
    None,                    // it draws
    NoClass,                 // simple: no class chosen
    EveryCharacterExcluded,  // simple: the exclusion takes every character of the classes
    PatternEmpty,            // pattern: no pattern
    PatternDropsOut,         // pattern: every element drops out (excluded, or repeated 0 times)
};

}  // namespace kw
