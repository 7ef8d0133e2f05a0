/*
 * Runs the Language store over a resource lookup that answers from a map of small UTF-16 files
 * held by the fixture. SetUp fills the map before each test body; a test then changes its entries
 * and constructs the store, because construction already reads the language list. Selection and
 * GetString are checked after that, both on the store and through the installed text hooks that
 * Text and CountedText use. The fixture's guards hold those process-wide hooks for the length of
 * one test. The last two tests need no store and check the language map and the built-in texts
 * directly.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ExpectError.h"
#include "Utf16Bytes.h"
#include "localization/Language.h"
#include "localization/LanguageStringTable.h"
#include "support/Error.h"
#include "support/LanguageTables.h"
#include "support/MessageText.h"
#include "support/Resources.h"
#include "support/StringHelpers.h"

namespace kw {
namespace {

// Language stores over small LANG fixtures: every shipped identifier gets a minimal file named after it
// unless a test gives it another.
class LanguageTest : public ::testing::Test {
protected:
    // Each file carries its own id in its texts: 1049 gets name=L1049 and 5000=E1049. The answer
    // to GetString(5000) therefore tells which file was read, and "Error" tells that the built-in
    // table answered.
    void SetUp() override {
        for (std::int32_t id : BuiltInLanguages)
            SetFile(id,
                    u"[LANGUAGE]\r\nname=L" + ToU16(id) + u"\r\n[STRINGS]\r\n5000=E" + ToU16(id) + u"\r\n");
    }
    // Call this before constructing the store. The lookup hands out views into these strings, and
    // assigning a new text to an entry invalidates any view taken from it earlier.
    void SetFile(std::int32_t id, std::u16string_view text, bool bom = true) {
        files_[ToU16(id)] = Utf16Le(text, bom);
    }
    // A removed entry makes the lookup answer with no value. That differs from an entry with empty
    // text, which is a resource that exists.
    void RemoveFile(std::int32_t id) { files_.erase(ToU16(id)); }

    // Keeps the store's order, so a comparison with the result checks the order of the languages
    // and not just which ones are there.
    static std::vector<std::int32_t> Ids(const Language& store) {
        std::vector<std::int32_t> ids;
        for (const auto& info : store.languages()) ids.push_back(info->langId);
        return ids;
    }

private:
    // Declared ahead of the guards, since members are destroyed in reverse order: the lookup that
    // reaches this map must be gone before the map is.
    std::map<std::u16string, std::string> files_;
    // The lambda looks into the map when it is called, so it sees files that SetUp or a test sets
    // after the guard was made.
    const SeamGuard resources_ =
        ReplaceResourceLookup([this](std::u16string_view type, std::u16string_view name) {
            std::optional<std::string_view> found;
            if (type != u"LANG") return found;
            // The view refers to the string inside the map node; adding or removing other files
            // leaves it valid.
            if (const auto it = files_.find(std::u16string(name)); it != files_.end()) found = it->second;
            return found;
        });
    // What a test installs as the program would (InstallLanguageTextLookup) goes again with the fixture.
    const SeamGuard texts_ = ReplaceTextLookup(nullptr);
    // Installing a store sets the text lookup and the text language together, so both are held
    // here. With one of them left over, a later test would pick plural forms by the wrong
    // language.
    const SeamGuard textLanguage_ = ReplaceTextLanguage(nullptr);
};

// Text 5000 must be "Error" and not E1033: having an English file does not select it. The Russian
// file also shows that blanks around '=' are dropped and that \n in the author turns into a line
// break.
TEST_F(LanguageTest, FindsTheLanguagesInTheShippedOrderWithNothingSelected) {
    SetFile(1049, u";comment\r\n[LANGUAGE]\r\nname = Russian\r\nauthor=Team\\nRU\r\n");
    Language store;
    EXPECT_EQ(Ids(store), std::vector<std::int32_t>(BuiltInLanguages.begin(), BuiltInLanguages.end()));
    const LangInfo& russian = *store.languages().back();
    EXPECT_EQ(russian.name, u"Russian");
    EXPECT_EQ(russian.author, u"Team\nRU");
    EXPECT_EQ(store.languages().front()->author, u"");
    EXPECT_EQ(store.current(), nullptr);
    EXPECT_EQ(store.GetString(5000), u"Error");
}

// Each file misses the name in its own way: empty for 1029, in another section for 1036, absent
// for 1040, ahead of any section for 1041, and no text at all for 2070. Of the eight shipped ids
// that leaves three, and an id that is not offered cannot be selected either.
TEST_F(LanguageTest, FilesWithoutANameAreNotOffered) {
    SetFile(1029, u"[LANGUAGE]\r\nname=\r\nauthor=someone\r\n");
    SetFile(1036, u"[STRINGS]\r\nname=French\r\n");
    SetFile(1040, u"[LANGUAGE]\r\nauthor=someone\r\n");
    SetFile(1041, u"name=Japanese\r\n[LANGUAGE]\r\n");
    SetFile(2070, u"");
    SetFile(2052, u"[language]\r\nNAME=Chinese\r\n");  // case does not matter
    Language store;
    EXPECT_EQ(Ids(store), (std::vector<std::int32_t>{2052, 1033, 1049}));
    EXPECT_EQ(store.languages().front()->name, u"Chinese");
    EXPECT_FALSE(store.SelectLanguage(1029));
}

TEST_F(LanguageTest, WithoutAValidEnglishFileTheBuiltInEnglishComesLast) {
    SetFile(1033, u"[LANGUAGE]\r\nname=\r\n[STRINGS]\r\n5000=Not this\r\n");
    Language store;
    ASSERT_EQ(store.languages().size(), 8u);
    const LangInfo& english = *store.languages().back();
    EXPECT_EQ(english.langId, 1033);
    EXPECT_EQ(english.name, u"English (Default)");
    EXPECT_EQ(english.author, BuiltInString(4));

    ASSERT_TRUE(store.SelectLanguage(1049));
    // False means here that no file answers, not that nothing happened: the current language moves
    // to the built-in entry and the texts return to the built-in table.
    EXPECT_FALSE(store.SelectLanguage(1033));
    EXPECT_EQ(store.current(), &english);
    EXPECT_EQ(store.GetString(5000), u"Error");
}

// The error comes out of the constructor, so no store with a shortened list is ever handed to the
// caller.
TEST_F(LanguageTest, AMissingResourceEndsLoadingWithItsName) {
    RemoveFile(1041);
    EXPECT_TRUE(test::RaisesError([] { Language store; }, u"The program's resource LANG/1041 is missing."));
}

TEST_F(LanguageTest, ReadsTheSelectedFileByItsRules) {
    // A lone CR ends the [LANGUAGE] line and a lone LF the name line. Both must count as line
    // ends, or the name would not be found and SelectLanguage would fail. The second [STRINGS]
    // replaces the first as a whole, which is why 101 is lost and not merged in.
    SetFile(1049,
            u"5000=before any section\r\n"
            u"[LANGUAGE]\rname=Russian\n"
            u"[STRINGS]\r\n"
            u"101=first\r\n"
            u"5000=old\r\n"
            u"  5000   =   new value  \r\n"
            u"213=one\\ntwo\\tthree\r\n"
            u"312=Multi-character substitution (A = /-\\)\r\n"
            u";5001=commented out\r\n"
            u"no equals sign\r\n"
            u"[STRINGS]\r\n"
            u"5000=last section\r\n"
            u"312=Multi-character substitution (A = /-\\)\r\n"
            u"213=one\\ntwo\\tthree\r\n"
            u"407=\r\n");
    Language store;
    ASSERT_TRUE(store.SelectLanguage(1049));
    EXPECT_EQ(store.current()->langId, 1049);
    struct Case {
        std::int32_t id;
        std::u16string text;
    };
    const Case cases[] = {
        {5000, u"last section"},                            // the last section of a name wins
        {101, NoStringText},                                // only in the earlier section
        {213, u"one\ntwo\tthree"},                          // escapes decoded
        {312, u"Multi-character substitution (A = /-\\)"},  // other backslashes stay
        {407, u""},                                         // present but empty
        {5001, NoStringText},
        {12345, NoStringText},
    };
    for (const auto& c : cases) EXPECT_EQ(store.GetString(c.id), c.text) << c.id;
    // While a file is selected, the default passed along is no fallback: an id missing from the
    // file gives the placeholder text.
    EXPECT_EQ(store.GetString(902, u"Generate"), NoStringText);
}

// The second line has blanks around '=', so it repeats the key only if keys are trimmed before
// they are compared.
TEST_F(LanguageTest, TheLastOfARepeatedKeyWinsWithOrWithoutByteOrderMark) {
    const std::u16string text = u"[LANGUAGE]\r\nname=Czech\r\n[STRINGS]\r\n5000=first\r\n5000 = second\r\n";
    for (bool bom : {true, false}) {
        SetFile(1029, text, bom);
        Language store;
        ASSERT_TRUE(store.SelectLanguage(1029)) << bom;
        EXPECT_EQ(store.languages()[1]->name, u"Czech") << bom;
        EXPECT_EQ(store.GetString(5000), u"second") << bom;
    }
}

// The built-in table gives an empty string for an id it lacks, where a selected file gives
// NoStringText. Id 0 is the table's own entry for that placeholder.
TEST_F(LanguageTest, WithoutAFileTheBuiltInTextsAnswer) {
    Language store;
    EXPECT_EQ(store.GetString(5000), u"Error");
    EXPECT_EQ(store.GetString(0), u"<NO STRING>");
    EXPECT_EQ(store.GetString(3), u"English (Default)");
    EXPECT_EQ(store.GetString(12345), u"");
    EXPECT_EQ(store.GetString(100), u"");  // interface texts are not in the table

    ASSERT_TRUE(store.SelectLanguage(1049));
    EXPECT_EQ(store.GetString(5000), u"E1049");
    // An unknown id still drops the selected texts. After this call current() names 1049 while the
    // built-in English answers, so current() alone does not tell which texts are in force.
    EXPECT_FALSE(store.SelectLanguage(9999));
    EXPECT_EQ(store.current()->langId, 1049);  // not found: current stays
    EXPECT_EQ(store.GetString(5000), u"Error");
}

// The two-argument GetString remembers the first default it is given for an id, even when a file
// answers. For 101 that is "Simple method", and neither "ignored" nor the translated text passed
// later replaces it. For 508 the capture happens while the Russian file is selected and shows once
// the built-in texts are back.
TEST_F(LanguageTest, TheInterfaceFormKeepsTheFirstDefaultOfEachId) {
    SetFile(1049, u"[LANGUAGE]\r\nname=Russian\r\n[STRINGS]\r\n101=Prostoy metod\r\n");
    Language store;
    EXPECT_EQ(store.GetString(101, u"Simple method"), u"Simple method");
    ASSERT_TRUE(store.SelectLanguage(1049));
    EXPECT_EQ(store.GetString(101, u"ignored"), u"Prostoy metod");
    EXPECT_EQ(store.GetString(508, u"Set this window to stay on top "),
              NoStringText);  // captured all the same
    // Back to the built-in texts: the captured English returns, whatever the controls show now.
    EXPECT_FALSE(store.SelectLanguage(9999));
    EXPECT_EQ(store.GetString(101, u"Prostoy metod"), u"Simple method");
    EXPECT_EQ(store.GetString(508, u"other"), u"Set this window to stay on top ");
    EXPECT_EQ(store.GetString(5000), u"Error");
}

// Loading again returns the store to its first state. The count of eight shows that the list is
// rebuilt and not appended to.
TEST_F(LanguageTest, LoadingTheListAgainDropsTheSelection) {
    Language store;
    ASSERT_TRUE(store.SelectLanguage(1049));
    store.LoadLanguageList();
    EXPECT_EQ(store.current(), nullptr);
    EXPECT_EQ(store.GetString(5000), u"Error");
    EXPECT_EQ(store.languages().size(), 8u);
}

// Installing once is enough: the lookup asks the store at each call, so Text(5001) changes with
// the selection. Text 211 is not in the Russian file and gives the placeholder, not the English
// text.
TEST_F(LanguageTest, CoreMessagesComeThroughTheInstalledStore) {
    SetFile(1049, u"[LANGUAGE]\r\nname=Russian\r\n[STRINGS]\r\n5001=Oshibka kripto\r\n");
    Language store;
    InstallLanguageTextLookup(store);
    EXPECT_EQ(Text(5001), u"Crypto API initialisation failed.");
    ASSERT_TRUE(store.SelectLanguage(1049));
    EXPECT_EQ(Text(5001), u"Oshibka kripto");
    EXPECT_EQ(Text(211), NoStringText);
}

// Plural forms follow the language whose texts answer: English while the built-in texts do.
TEST_F(LanguageTest, CountedTextsFollowTheLanguageOfTheTextsInForce) {
    // Three Czech forms: a count of 2 takes the second, slova, and 5 takes the third, slov.
    // CountedText chooses the form and leaves %d standing for the caller to fill.
    SetFile(1029, u"[LANGUAGE]\r\nname=Czech\r\n[STRINGS]\r\n380=%d {slovo|slova|slov}\r\n");
    SetFile(1033, u"[LANGUAGE]\r\nname=\r\n");  // no name: the built-in English entry stands for it
    Language store;
    InstallLanguageTextLookup(store);
    EXPECT_EQ(CountedText(380, 2), u"%d repeated words dropped.");
    ASSERT_TRUE(store.SelectLanguage(1029));
    EXPECT_EQ(store.textLanguage(), 1029);
    EXPECT_EQ(CountedText(380, 2), u"%d slova");
    EXPECT_EQ(CountedText(380, 5), u"%d slov");
    // The call returns false, yet the text language becomes 1033, so a count of 1 is again judged
    // by the English rule and gives "word".
    EXPECT_FALSE(store.SelectLanguage(1033));  // the built-in English entry: no file
    EXPECT_EQ(store.textLanguage(), 1033);
    EXPECT_EQ(CountedText(380, 1), u"%d repeated word dropped.");
}

// Going through MapUiLanguage for each pair also shows that no earlier pair hides a later one with
// the same interface language.
TEST(LanguageTables, EveryInterfaceLanguageOfTheMapIsReachableAndLandsOnAShippedLanguage) {
    for (const auto& pair : UiLanguageMap) {
        EXPECT_NE(std::find(BuiltInLanguages.begin(), BuiltInLanguages.end(), pair.language),
                  BuiltInLanguages.end());
        EXPECT_EQ(MapUiLanguage(pair.uiLanguage), pair.language);
    }
    EXPECT_EQ(MapUiLanguage(1058), 1049);
    EXPECT_EQ(MapUiLanguage(1046), 2070);
    // Ids without a pair come back unchanged, even when no language of that id is shipped; the
    // caller has to cope with an id the store does not offer.
    EXPECT_EQ(MapUiLanguage(3084), 3084);
    EXPECT_EQ(MapUiLanguage(2057), 2057);
}

TEST(BuiltInStrings, KeepTheFormsTheirUsersFill) {
    EXPECT_EQ(NoStringText, u"<NO STRING>");
    EXPECT_EQ(BuiltInString(1), u"Help_");
    EXPECT_TRUE(BuiltInString(2).starts_with(u"An unhandled error has occurred!\n"));
    EXPECT_TRUE(BuiltInString(2).ends_with(u".\n\n"));
    // The three arguments fill the directives in order: project id, version, language id. Swapping
    // two directives in the text would give a wrong address without any error.
    EXPECT_EQ(FormatText(BuiltInString(11), {u"7", u"1.0.5.0", u"1049"}),
              u"https://keywright.example/donate?proj_id=7&version=1.0.5.0&lang_id=1049");
    // The %s must still stand in the text, since the version is filled in later.
    EXPECT_NE(BuiltInString(9).find(
                  u"\"mailto:support@keywright.example?subject=Keywright&body=App. version is %s\""),
              std::u16string::npos);
    for (int id : {5, 6, 7, 8, 10}) EXPECT_FALSE(BuiltInString(id).empty()) << id;
    // An id past the last text gives an empty string, as any unknown id does.
    EXPECT_EQ(BuiltInString(12), u"");
}

}  // namespace
}  // namespace kw
