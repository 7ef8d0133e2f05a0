#pragma once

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

// The English wording of the texts the core uses, or an empty text when the id is none of them.
std::u16string EnglishText(int id);

}  // namespace kw
