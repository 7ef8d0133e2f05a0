#pragma once

// The shipped interface languages and how a user interface language maps onto them. Here, below both the
// settings model and the language store, so that the settings can use the mapping without the store.

#include <array>
#include <cstdint>

namespace kw {

// Language identifiers of the LANG resources the program carries, in the order they are offered.
inline constexpr std::array<std::int32_t, 8> BuiltInLanguages = {2052, 1029, 1033, 1036,
                                                                 1040, 1041, 2070, 1049};

struct UiLanguagePair {
    std::uint16_t uiLanguage;  // the user's interface language
    std::int32_t language;     // the shipped language it gets
};

// Searched from the top; the whole 16-bit identifier must match (2057, English UK, is not mapped).
inline constexpr std::array<UiLanguagePair, 17> UiLanguageMap = {{
    {1029, 1029},  // Czech
    {1033, 1033},  // English, United States
    {1036, 1036},  // French, France
    {2060, 1036},  // French, Belgium
    {1049, 1049},  // Russian
    {1058, 1049},  // Ukrainian
    {1059, 1049},  // Belarusian
    {1040, 1040},  // Italian, Italy
    {2064, 1040},  // Italian, Switzerland
    {1028, 2052},  // Chinese, Taiwan
    {2052, 2052},  // Chinese, PRC
    {3076, 2052},  // Chinese, Hong Kong SAR
    {4100, 2052},  // Chinese, Singapore
    {5124, 2052},  // Chinese, Macao SAR
    {2070, 2070},  // Portuguese, Portugal
    {1046, 2070},  // Portuguese, Brazil
    {1041, 1041},  // Japanese
}};

// The language to start with for a user interface language: its mapping, or the identifier itself when
// the table has none (which then matches no shipped language, so English is chosen).
constexpr std::int32_t MapUiLanguage(std::uint16_t uiLanguage) {
    for (const auto& pair : UiLanguageMap)
        if (pair.uiLanguage == uiLanguage) return pair.language;
    return uiLanguage;
}

}  // namespace kw
