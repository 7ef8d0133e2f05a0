#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

#include "support/UiLanguage.h"

namespace kw {
namespace {

// The system's answer is the user's UI language. KW_EXPECT_UI_LANGUAGE, when set, names the identifier
// the machine is expected to report (scripts/test-windows.sh runs this under a Russian locale: 1049).
TEST(UserDefaultUILanguageWin, IsTheSystemsUiLanguage) {
    EXPECT_EQ(UserDefaultUILanguage(), ::GetUserDefaultUILanguage());
    EXPECT_NE(UserDefaultUILanguage(), 0);
    if (const char* expected = std::getenv("KW_EXPECT_UI_LANGUAGE"); expected && *expected) {
        EXPECT_EQ(UserDefaultUILanguage(), std::stoi(expected));
    }
}

}  // namespace
}  // namespace kw
