#include "support/UiLanguage.h"

namespace kw {

namespace {
std::uint16_t overridden = 0;
}  // namespace

std::uint16_t UserDefaultUILanguage() {
    if (overridden != 0) return overridden;
    return 1033;  // The locale mapping replaces this.
}

void OverrideUserDefaultUILanguage(std::uint16_t langId) {
    overridden = langId;
}

}  // namespace kw
