#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "support/Seam.h"

namespace kw {

// The user's interface language as a Windows-style 16-bit language identifier (1033 for en-US).
std::uint16_t UserDefaultUILanguage();

// The operating system's answer, whatever a test has fixed: the environment's locale here
// (UiLanguagePosix.cpp), GetUserDefaultUILanguage on Windows (UiLanguageWin.cpp).
std::uint16_t SystemUiLanguage();

// Tests fix the answer while the guard lasts; 0 gives the system's answer.
SeamGuard ReplaceUserDefaultUILanguage(std::uint16_t langId);

// Identifier given to a locale that has none of its own; no language table contains it, so the program
// falls back to English for it.
inline constexpr std::uint16_t kUnknownLangId = 0x1000;

// Maps a POSIX locale name ("ru_RU.UTF-8", "sr_RS@latin", "pt_BR", "de") or a BCP 47 tag ("fr-CA") to its
// language identifier. "C", "POSIX" and the empty name are US English; a known language in a territory of
// its own that has no identifier here maps to the language's main identifier ("fr_SN" to 1036).
std::uint16_t LocaleToLangId(std::string_view locale);

// The locale that decides the messages language, looked up as the C library and gettext resolve it: the
// first non-empty of LC_ALL, LC_MESSAGES and LANG, else the first entry of LANGUAGE. `getVariable` returns
// a variable's value or null when it is not set.
using EnvironmentReader = std::function<const char*(const char* name)>;
std::uint16_t UiLanguageFromEnvironment(const EnvironmentReader& getVariable);

}  // namespace kw
