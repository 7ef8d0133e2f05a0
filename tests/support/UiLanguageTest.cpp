/*
 * Checks how the language of the user interface is found. LocaleToLangId maps a locale name to a
 * Windows language identifier, UiLanguageFromEnvironment picks the variable that supplies the
 * name, and UserDefaultUILanguage gives the result unless a test has replaced it under a guard.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/UiLanguage.h"

namespace kw {
namespace {

TEST(LocaleToLangId, MapsLocaleNamesToIdentifiers) {
    struct Case {
        const char* locale;
        std::uint16_t langId;
    };
    // An identifier holds the language in its low ten bits and the variant above them: fr_FR is 1
    // * 1024 + 12 = 1036 and fr_CA is 3 * 1024 + 12 = 3084. A modifier can change the result, as
    // "@latin" does for sr_RS, or leave it alone, as "@euro" does for de_DE.
    const Case cases[] = {
        {"en_US.UTF-8", 1033},
        {"en_GB.UTF-8", 2057},
        {"fr_FR.UTF-8", 1036},
        {"fr_BE", 2060},
        {"fr_CA", 3084},
        {"de_DE", 1031},
        {"es_ES", 3082},
        {"it_IT", 1040},
        {"it_CH", 2064},
        {"ja_JP.eucJP", 1041},
        {"zh_CN.GB18030", 2052},
        {"zh_TW.Big5", 1028},
        {"zh_HK", 3076},
        {"zh_SG", 4100},
        {"zh_MO", 5124},
        {"pt_BR", 1046},
        {"pt_PT", 2070},
        {"ru_RU.UTF-8", 1049},
        {"cs_CZ", 1029},
        {"uk_UA", 1058},
        {"be_BY", 1059},
        {"pl_PL", 1045},
        {"nl_NL", 1043},
        {"sv_SE", 1053},
        // Modifiers, codesets, case and BCP 47 tags.
        {"sr_RS", 0x281A},
        {"sr_RS@latin", 0x241A},
        {"ca_ES@valencia", 0x0803},
        {"de_DE@euro", 1031},
        {"EN_us", 1033},
        {"fr-CA", 3084},
        {"zh-Hant", 1028},
        {"zh-Hans", 2052},
        {"zh-Hant-HK", 3076},
        {"sr-Latn-RS", 0x241A},
        // A language alone, or in a territory without its own identifier, gets its main identifier.
        {"de", 1031},
        {"ru", 1049},
        {"pt", 1046},
        {"zh", 2052},
        {"fr_SN.UTF-8", 1036},
        {"en_DK", 1033},
        // The C library's own locales are US English.
        {"C", 1033},
        {"POSIX", 1033},
        {"", 1033},
        {"C.UTF-8", 1033},
        // Unknown languages get the identifier no table holds.
        {"xx_YY", kUnknownLangId},
        {"tlh", kUnknownLangId},
        {"12_34", kUnknownLangId},
        {"_", kUnknownLangId},
    };
    for (const auto& c : cases) EXPECT_EQ(LocaleToLangId(c.locale), c.langId) << '"' << c.locale << '"';
}

TEST(UiLanguageFromEnvironment, TakesTheVariablesInTheCLibrarysOrder) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        Env env;
        std::uint16_t langId;
    };
    // LC_ALL comes before LC_MESSAGES, then LANG, and LANGUAGE counts when these give nothing. An
    // empty variable is passed over like a missing one. From the list "uk:ru:en" the first entry
    // is taken, 1058.
    const Case cases[] = {
        {{{"LC_ALL", "fr_FR.UTF-8"}, {"LC_MESSAGES", "ja_JP"}, {"LANG", "ru_RU"}}, 1036},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "ru_RU"}}, 1041},
        {{{"LANG", "cs_CZ.UTF-8"}, {"LANGUAGE", "ru"}}, 1029},
        {{{"LANGUAGE", "uk:ru:en"}}, 1058},
        {{{"LANG", ""}, {"LANGUAGE", ""}}, 1033},
        {{}, 1033},
    };
    for (const auto& c : cases) {
        // Behaves like getenv: null for a missing variable, an empty string for one that is set
        // but empty. The pointer stays valid because the map outlives the call.
        const auto get = [&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(UiLanguageFromEnvironment(get), c.langId) << ::testing::PrintToString(c.env);
    }
}

TEST(UserDefaultUILanguage, AReplacementFixesTheAnswerWhileItsGuardLasts) {
    {
        const SeamGuard fixed = ReplaceUserDefaultUILanguage(1058);
        EXPECT_EQ(UserDefaultUILanguage(), 1058);
        {
            // The end of this guard must bring back 1058, the outer replacement, and not the
            // answer from the environment.
            const SeamGuard inner = ReplaceUserDefaultUILanguage(1049);
            EXPECT_EQ(UserDefaultUILanguage(), 1049);
        }
        EXPECT_EQ(UserDefaultUILanguage(), 1058);  // guards nest
    }
    // Back to the environment, whatever it holds here.
    EXPECT_EQ(UserDefaultUILanguage(),
              UiLanguageFromEnvironment([](const char* name) { return std::getenv(name); }));
}

}  // namespace
}  // namespace kw
