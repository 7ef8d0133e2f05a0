/*
 * Checks the short reason given for a failed Windows file operation: six common codes are turned
 * into interface texts found by id, and a code outside that set gets the system's own wording.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "support/MessageText.h"
#include "support/WinError.h"

namespace kw {
namespace {

// Windows' codes for the usual causes get the same words as their POSIX counterparts.
TEST(WindowsFileErrorReason, UsualCausesInTheInterfaceLanguage) {
    // The replaced lookup answers with the id itself, such as "#5025", so the cases check which
    // text is chosen, whatever its translation.
    const SeamGuard texts = ReplaceTextLookup([](int id) {
        const std::string digits = std::to_string(id);
        return u"#" + std::u16string(digits.begin(), digits.end());
    });
    const struct {
        unsigned long code;
        const char* reason;
    } cases[] = {
        {ERROR_PATH_NOT_FOUND, "#5025"}, {ERROR_FILE_NOT_FOUND, "#5025"},   {ERROR_ACCESS_DENIED, "#5026"},
        {ERROR_DISK_FULL, "#5027"},      {ERROR_HANDLE_DISK_FULL, "#5027"}, {ERROR_WRITE_PROTECT, "#5028"},
    };
    for (const auto& c : cases) EXPECT_EQ(WindowsFileErrorReason(c.code), c.reason) << c.code;
    // A code with no interface text of its own must fall through unchanged.
    EXPECT_EQ(WindowsFileErrorReason(ERROR_SHARING_VIOLATION), WindowsErrorText(ERROR_SHARING_VIOLATION));
}

}  // namespace
}  // namespace kw
