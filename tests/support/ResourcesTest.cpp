/*
 * Checks that a test can replace the resource lookup: the replacement answers while its guard
 * lives, the earlier lookup answers again afterwards, and a required resource that is missing
 * raises an error with its type and name.
 */
#include <gtest/gtest.h>

#include "ExpectError.h"
#include "support/Error.h"
#include "support/Resources.h"

namespace kw {
namespace {

TEST(Resources, AnswersFromTheInstalledLookupOnly) {
    EXPECT_FALSE(FindResource(u"LANG", u"1033"));
    {
        const SeamGuard lookup = ReplaceResourceLookup(
            [](std::u16string_view type, std::u16string_view name) -> std::optional<std::string_view> {
                // The view points at a string literal, which outlives the call; a view of a local
                // string would dangle.
                if (type == u"LANG" && name == u"1033") return std::string_view("\xFF\xFE", 2);
                return std::nullopt;
            });
        EXPECT_EQ(FindResource(u"LANG", u"1033"), std::string_view("\xFF\xFE", 2));
        EXPECT_FALSE(FindResource(u"LANG", u"1049"));
        EXPECT_EQ(RequireResource(u"LANG", u"1033").size(), 2u);
    }
    EXPECT_FALSE(FindResource(u"LANG", u"1033"));
}

TEST(Resources, AMissingRequiredResourceIsNamedInTheError) {
    EXPECT_TRUE(test::RaisesError([] { RequireResource(u"LANG", u"2052"); },
                                  u"The program's resource LANG/2052 is missing."));
}

}  // namespace
}  // namespace kw
