/*
 * Answers from the process environment, with getenv as the variable reader.
 */
#include <cstdlib>

#include "support/UiLanguage.h"

namespace kw {

std::uint16_t SystemUiLanguage() {
    return UiLanguageFromEnvironment([](const char* name) { return std::getenv(name); });
}

}  // namespace kw
