#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "support/Seam.h"

namespace kw {

// Message text N in the current interface language. The core asks here for every user-visible text it
// raises or shows; the program installs the lookup of its language object at start-up. Until one is
// installed, the English wording is returned (and "<NO STRING>" for an unknown id).
std::u16string Text(int id);

using TextLookup = std::function<std::u16string(int id)>;

// The program's start-up hook (support/Seam.h): installs the lookup for the run (an empty function
// restores the English wordings).
void InstallTextLookup(TextLookup lookup);
// The test seam: the lookup while the guard lasts.
SeamGuard ReplaceTextLookup(TextLookup lookup);

// Message text N with its plural groups (support/Plural.h) resolved for `count` by the rules of the
// language the lookup answers in: the counting messages of the window.
std::u16string CountedText(int id, long long count);

// The language of the installed lookup's texts; English (1033) until the program installs its own.
using TextLanguageLookup = std::function<std::int32_t()>;
// The start-up hook installed with the text lookup, and its test seam.
void InstallTextLanguage(TextLanguageLookup languageOf);
SeamGuard ReplaceTextLanguage(TextLanguageLookup languageOf);

// The English wording of the texts the core uses, or an empty text when the id is none of them.
std::u16string EnglishText(int id);

}  // namespace kw
