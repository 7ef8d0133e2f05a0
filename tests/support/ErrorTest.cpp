#include <gtest/gtest.h>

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

TEST(Texts, EnglishUntilALookupIsInstalled) {
    EXPECT_EQ(Text(5001), u"Crypto API initialisation failed.");
    EXPECT_EQ(Text(123456), u"<NO STRING>");
    {
        const SeamGuard texts = ReplaceTextLookup(
            [](int id) { return u"#" + std::u16string(1, static_cast<char16_t>(u'0' + id % 10)); });
        EXPECT_EQ(Text(5002), u"#2");
    }
    EXPECT_EQ(Text(410), u"Cancel");
}

}  // namespace
}  // namespace kw
