#pragma once

// The built-in passphrase word lists as the window, the settings file and keywright-cli name them. The
// words are in engine/PassphraseWords.h, in this order.

#include <array>
#include <cstdint>
#include <string_view>

namespace kw {

struct PassphraseListInfo {
    std::string_view code;     // as keywright-cli --list and the settings file give it
    std::u16string_view name;  // in the list's own language
    std::uint16_t language;    // primary language identifier: the low 10 bits of a language id
    bool mayBeDefault;         // false where typing the words needs an input method
};

inline constexpr std::array<PassphraseListInfo, 10> PassphraseLists = {{
    {"en", u"English", 0x09, true},
    {"de", u"Deutsch", 0x07, true},
    {"pt", u"Português (Brasil)", 0x16, true},
    {"fr", u"Français", 0x0C, true},
    {"it", u"Italiano", 0x10, true},
    {"es", u"Español", 0x0A, true},
    {"cs", u"Čeština", 0x05, true},
    {"ja", u"日本語", 0x11, false},
    {"zh", u"简体中文", 0x04, false},
    {"zh-Hant", u"繁體中文", 0x04, false},
}};

inline constexpr std::string_view EnglishPassphraseList = "en";

// The index of a code in PassphraseLists, letter case ignored (zh-hant is zh-Hant), or -1.
constexpr int FindPassphraseList(std::string_view code) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    for (std::size_t i = 0; i < PassphraseLists.size(); ++i) {
        const std::string_view known = PassphraseLists[i].code;
        if (known.size() != code.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < code.size() && same; ++k) same = lower(known[k]) == lower(code[k]);
        if (same) return static_cast<int>(i);
    }
    return -1;
}

// The list a user starts with: the one of the interface language (a language id such as 2070, Portuguese)
// where there is one that may be a default, English otherwise.
constexpr std::string_view DefaultPassphraseListFor(std::int32_t interfaceLanguage) {
    for (const PassphraseListInfo& list : PassphraseLists)
        if (list.mayBeDefault && list.language == (interfaceLanguage & 0x3FF)) return list.code;
    return EnglishPassphraseList;
}

}  // namespace kw
