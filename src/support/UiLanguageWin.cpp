/*
 * Passes on the identifier Windows reports for the user's interface.
 */
#include <windows.h>

#include "support/UiLanguage.h"

namespace kw {

std::uint16_t SystemUiLanguage() {
    return ::GetUserDefaultUILanguage();
}

}  // namespace kw
