#include <gtest/gtest.h>

#include "ExpectError.h"
#include "support/Error.h"
#include "support/Resources.h"

namespace kw {
namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void TearDown() override { InstallResourceLookup(nullptr); }
};

TEST_F(ResourcesTest, AnswersFromTheInstalledLookupOnly) {
    EXPECT_FALSE(FindResource(u"LANG", u"1033"));
    InstallResourceLookup(
        [](std::u16string_view type, std::u16string_view name) -> std::optional<std::string_view> {
            if (type == u"LANG" && name == u"1033") return std::string_view("\xFF\xFE", 2);
            return std::nullopt;
        });
    EXPECT_EQ(FindResource(u"LANG", u"1033"), std::string_view("\xFF\xFE", 2));
    EXPECT_FALSE(FindResource(u"LANG", u"1049"));
    EXPECT_EQ(RequireResource(u"LANG", u"1033").size(), 2u);
    InstallResourceLookup(nullptr);
    EXPECT_FALSE(FindResource(u"LANG", u"1033"));
}

TEST_F(ResourcesTest, AMissingRequiredResourceIsNamedInTheError) {
    EXPECT_TRUE(test::RaisesError([] { RequireResource(u"LANG", u"2052"); },
                                  u"The program's resource LANG/2052 is missing."));
}

}  // namespace
}  // namespace kw
