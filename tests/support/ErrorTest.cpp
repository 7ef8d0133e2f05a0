/*
 * Checks the wording of failed assertions and failed file calls. Text supplies built-in English
 * until ReplaceTextLookup installs another lookup, which FileErrorReason and FileFailure then use
 * as well. The replacement lasts as long as the returned SeamGuard, so a test must keep the guard
 * in a named variable.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "support/Error.h"
#include "support/MessageText.h"

namespace kw {
namespace {

TEST(AssertFailed, CarriesTheFixedFileAndLine) {
    try {
        AssertFailed("PasswordGenerator", 549);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"ERROR: assert failed at file: PasswordGenerator (549)");
        EXPECT_STREQ(e.what(), "ERROR: assert failed at file: PasswordGenerator (549)");
    }
    EXPECT_NO_THROW(Check(true, "CRND", 141));
    EXPECT_THROW(Check(false, "CRND", 141), Exception);
}

// The usual causes of a failed file call get the program's own words, in the interface language; the
// rest keep the system's text.
TEST(FileErrorReason, UsualCausesInTheInterfaceLanguage) {
    // Answers each id with "#" and its digits, so the expected strings show which text was picked:
    // EACCES and EPERM share 5026.
    const SeamGuard texts = ReplaceTextLookup([](int id) {
        const std::string digits = std::to_string(id);
        return u"#" + std::u16string(digits.begin(), digits.end());
    });
    const struct {
        int errorNumber;
        const char* reason;
    } cases[] = {
        {ENOENT, "#5025"}, {EACCES, "#5026"}, {EPERM, "#5026"},
        {ENOSPC, "#5027"}, {EROFS, "#5028"},  {EISDIR, "#5029"},
    };
    for (const auto& c : cases) EXPECT_EQ(FileErrorReason(c.errorNumber), c.reason) << c.errorNumber;
    for (int other : {EIO, ENOTDIR, EMFILE}) EXPECT_EQ(FileErrorReason(other), std::strerror(other)) << other;
    // Both halves come from the lookup: what failed, a colon, then the reason.
    EXPECT_EQ(FileFailure(5020, FileErrorReason(ENOSPC)), "#5020: #5027");
}

TEST(FileErrorReason, EnglishWordsByDefault) {
    EXPECT_EQ(FileFailure(5020, FileErrorReason(ENOENT)),
              "cannot create the file: the folder does not exist");
    EXPECT_EQ(FileErrorReason(EROFS), "the disk is read-only");
}

TEST(Texts, EnglishUntilALookupIsInstalled) {
    EXPECT_EQ(Text(5001), u"Crypto API initialisation failed.");
    // An id without a text gives this marker, not an empty string.
    EXPECT_EQ(Text(123456), u"<NO STRING>");
    {
        const SeamGuard texts = ReplaceTextLookup(
            [](int id) { return u"#" + std::u16string(1, static_cast<char16_t>(u'0' + id % 10)); });
        // The lookup keeps the last digit: 5002 % 10 is 2.
        EXPECT_EQ(Text(5002), u"#2");
    }
    EXPECT_EQ(Text(410), u"Cancel");
}

}  // namespace
}  // namespace kw
