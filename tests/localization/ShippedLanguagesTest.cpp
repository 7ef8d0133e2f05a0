#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "localization/EmbeddedResources.h"
#include "localization/Language.h"
#include "localization/LanguageStringTable.h"
#include "settings/MyIniFile.h"
#include "support/LanguageTables.h"
#include "support/MessageIds.h"
#include "support/MessageText.h"
#include "support/Plural.h"
#include "support/StringHelpers.h"
#include "support/TextFile.h"
#include "support/Utils.h"

namespace kw {
namespace {

// The STRINGS section of a shipped file, values as written (escapes not decoded).
std::map<int, std::u16string> RawStrings(std::int32_t langId) {
    // Asks the embedded lookup directly and not the installed hook, so the result does not depend
    // on the fixture.
    const auto bytes = EmbeddedResourceLookup()(u"LANG", ToU16(langId));
    EXPECT_TRUE(bytes) << langId;
    TMyIniFile file;
    // Passing the lines through the ini class settles repeats: a repeated section or key is down
    // to its last occurrence before the loop below sees it. GetStrings returns the stored lines,
    // with escapes still undecoded. A missing file reads as an empty one after the failure above
    // was recorded.
    file.SetStrings(SplitUtf16LeLines(bytes.value_or("")));
    std::map<int, std::u16string> strings;
    bool inStrings = false;
    for (const auto& line : file.GetStrings()) {
        if (line.starts_with(u"[")) {
            // The next header switches this off again. The blank line that GetStrings puts after
            // each section is skipped below, as it has no '='.
            inStrings = line == u"[STRINGS]";
        } else if (inStrings && !line.empty()) {
            const auto eq = line.find(u'=');
            EXPECT_NE(eq, std::u16string::npos) << ToUtf8(line);
            // Splits at the first '=', so a value may hold more of them: 312 keeps its whole "(A =
            // /-\)". The key must begin with a number, otherwise stoi throws and the test fails.
            strings[std::stoi(ToUtf8(line.substr(0, eq)))] = line.substr(eq + 1);
        }
    }
    return strings;
}

// Both ends of a pair belong to the range, so {950, 950} is the single id 950. A text added to the
// language files must be added here as well.
std::set<int> ShippedIds() {
    std::set<int> ids;
    const std::pair<int, int> groups[] = {{100, 113}, {200, 216},   {300, 313},  {350, 383}, {400, 421},
                                          {500, 518}, {600, 607},   {700, 701},  {800, 816}, {900, 917},
                                          {950, 950}, {5000, 5004}, {5020, 5029}};
    for (const auto& [first, last] : groups)
        for (int id = first; id <= last; ++id) ids.insert(id);
    return ids;
}

// The printf directives of a text in order, and its escapes sorted.
std::pair<std::vector<std::u16string>, std::vector<std::u16string>> Markers(std::u16string_view text) {
    std::vector<std::u16string> directives;
    std::vector<std::u16string> escapes;
    // Stops one short of the end so that a pair has two characters; written as i + 1 < size, it
    // also holds for an empty text, where size - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const std::u16string pair(text.substr(i, 2));
        if (text[i] == u'%') {
            directives.push_back(pair);
            // Steps over the second character, so that "%%d" counts as the one directive "%%" and
            // not as "%d" too.
            ++i;
        } else if (pair == u"\\n" || pair == u"\\t" || pair == u"\\r") {
            escapes.push_back(pair);
            ++i;
        }
    }
    // Directives keep their order, because arguments are filled in by position. A translation may
    // put its line breaks elsewhere among the tabs, so for escapes just the kinds and their
    // numbers have to agree.
    std::sort(escapes.begin(), escapes.end());
    return {directives, escapes};
}

class ShippedLanguages : public ::testing::Test {
protected:
    const SeamGuard resources_ = ReplaceResourceLookup(EmbeddedResourceLookup());
};

TEST_F(ShippedLanguages, AreOfferedInOrderUnderTheirNames) {
    const std::pair<std::int32_t, std::u16string> expected[] = {
        {2052, u"Chinese Simplified (简体中文)"},
        {1029, u"Czech (Český)"},
        {1033, u"English"},
        {1036, u"French (Français)"},
        {1040, u"Italian (Italiano)"},
        {1041, u"Japanese (日本語)"},
        {2070, u"Portuguese (Português)"},
        {1049, u"Russian (Русский)"},
    };
    Language store;
    ASSERT_EQ(store.languages().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const LangInfo& info = *store.languages()[i];
        EXPECT_EQ(info.langId, expected[i].first);
        EXPECT_EQ(info.name, expected[i].second) << info.langId;
        EXPECT_TRUE(store.SelectLanguage(info.langId)) << info.langId;
        // Compares addresses: the current language is the very entry of the list, not a copy of
        // it.
        EXPECT_EQ(store.current(), &info);
        EXPECT_NE(store.GetString(5000), NoStringText) << info.langId;
    }
    EXPECT_EQ(store.languages()[2]->author, BuiltInString(4));
}

TEST_F(ShippedLanguages, TranslationsCreditTheProjectAndInviteCorrections) {
    // The translations were written by the project: the credit line names it, the second line says
    // where to write about a mistake.
    Language store;
    for (const auto& info : store.languages()) {
        if (info->langId == 1033) continue;
        const std::size_t lineBreak = info->author.find(u'\n');
        // Ends the test on failure, as the position is used below both as a length and as a
        // starting point.
        ASSERT_NE(lineBreak, std::u16string::npos) << info->langId;
        EXPECT_NE(info->author.substr(0, lineBreak).find(u"Keywright"), std::u16string::npos) << info->langId;
        // The search starts at the line break, so an address in the credit line itself would not
        // satisfy it.
        EXPECT_NE(info->author.find(u"support@keywright.example", lineBreak), std::u16string::npos)
            << info->langId;
    }
}

TEST(AboutPage, CopyrightIsTheVersionBlocks) {
    // The About page shows text 7 and the program name; the version block of this executable carries the
    // same line as LegalCopyright, both from one copyright year. Read as the program reads its block, so
    // that where the linker put other copies of the key in the file does not matter.
    const VersionInfo info(ExecutablePath());
    ASSERT_TRUE(info.IsValid());
    // Ends the test on failure, since the next lines ask for translation 0.
    ASSERT_GE(info.TranslationCount(), 1u);
    EXPECT_EQ(info.GetValue(info.GetTranslation(0), u"LegalCopyright"),
              BuiltInString(7) + u" " + BuiltInString(5));
}

TEST_F(ShippedLanguages, AllCarryTheSameKeysWithTheEnglishPlaceholdersAndEscapes) {
    const auto english = RawStrings(1033);
    std::set<int> englishIds;
    for (const auto& [id, text] : english) englishIds.insert(id);
    // Stops here on a mismatch, because the ids and markers of all languages are measured against
    // the English ones. It works both ways: an id missing from the file fails as well as one
    // missing from ShippedIds.
    ASSERT_EQ(englishIds, ShippedIds());

    for (const std::int32_t langId : BuiltInLanguages) {
        const auto strings = RawStrings(langId);
        std::set<int> ids;
        for (const auto& [id, text] : strings) ids.insert(id);
        EXPECT_EQ(ids, englishIds) << langId;
        for (const auto& [id, text] : strings) {
            EXPECT_FALSE(text.empty()) << langId << " " << id;
            // Directives have to stand outside plural groups. Inside, they would be counted once
            // per form, and "{%d word|%d words}" gives two in English where a Czech group would
            // give three. An id unknown to English is reported above and then makes at() throw.
            EXPECT_EQ(Markers(text), Markers(english.at(id))) << langId << " " << id << ": " << ToUtf8(text);
        }
    }
}

// These texts exist twice, in the built-in table and in the English file. Changing one of them
// means changing the other too.
TEST_F(ShippedLanguages, EnglishMessageTextsAreTheBuiltInDefaults) {
    Language store;
    ASSERT_TRUE(store.SelectLanguage(1033));
    for (int id : {211, 212, 213, 214, 215, 216, 375, 377, 380, 381, 406, 410,  413,  414,  415,
                   419, 420, 421, 506, 601, 602, 603, 700, 701, 908, 909, 5000, 5001, 5002, 5003})
        EXPECT_EQ(store.GetString(id), BuiltInString(id)) << id;
    EXPECT_EQ(store.GetString(312), u"Multi-character substitution (A = /-\\)");
    EXPECT_EQ(store.GetString(213),
              u"Can't modify the built-in default profile.\nPlease rename it before saving.");
}

// Every plural group of a shipped file gives as many forms as its language has.
TEST_F(ShippedLanguages, PluralGroupsGiveTheFormsOfTheirLanguage) {
    for (const std::int32_t langId : BuiltInLanguages) {
        for (const auto& [id, text] : RawStrings(langId)) {
            // Visits each opening brace of the text in turn. The number of forms is the number of
            // bars up to the closing brace plus one, so in a language with a single form a group
            // holds no bar.
            for (std::size_t open = text.find(u'{'); open != std::u16string::npos;
                 open = text.find(u'{', open + 1)) {
                const std::size_t close = text.find(u'}', open);
                // Must end the test: the position is used next as the end of an iterator range.
                ASSERT_NE(close, std::u16string::npos) << langId << " " << id;
                const auto forms = std::count(text.begin() + static_cast<std::ptrdiff_t>(open),
                                              text.begin() + static_cast<std::ptrdiff_t>(close), u'|') +
                                   1;
                EXPECT_EQ(forms, PluralFormCount(langId)) << langId << " " << id << ": " << ToUtf8(text);
            }
        }
    }
}

TEST_F(ShippedLanguages, CountingMessagesReadAsTheLanguageCounts) {
    const SeamGuard texts = ReplaceTextLookup(nullptr);
    // Made before the store is installed, so that the hooks found at the start, and not those of
    // this store, are put back at the end.
    const SeamGuard textLanguage = ReplaceTextLanguage(nullptr);
    Language store;
    InstallLanguageTextLookup(store);
    struct Case {
        std::int32_t langId;
        long long count;
        std::u16string_view expected;
    };
    // Czech and Russian agree verb, adjective and noun with the number, so several words change
    // between 1, 2 and 5. Russian 21 reads like 1 and French 0 is singular.
    const Case cases[] = {
        {1033, 1, u"1 repeated word dropped."},
        {1033, 2, u"2 repeated words dropped."},
        {1029, 1, u"Vynecháno 1 opakované slovo."},
        {1029, 2, u"Vynechána 2 opakovaná slova."},
        {1029, 5, u"Vynecháno 5 opakovaných slov."},
        {1049, 1, u"Отброшено 1 повторяющееся слово."},
        {1049, 2, u"Отброшено 2 повторяющихся слова."},
        {1049, 5, u"Отброшено 5 повторяющихся слов."},
        {1049, 21, u"Отброшено 21 повторяющееся слово."},
        {1036, 0, u"0 mot répété ignoré."},
        {1036, 2, u"2 mots répétés ignorés."},
        {1040, 1, u"1 parola ripetuta scartata."},
        {2070, 2, u"2 palavras repetidas ignoradas."},
        {1041, 2, u"重複した単語を 2 個除きました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.langId);
        ASSERT_TRUE(store.SelectLanguage(c.langId));
        // The count is used twice: first to choose the form, then as text for the %d that
        // CountedText leaves in place.
        EXPECT_EQ(FormatText(CountedText(TextId::WordListDuplicates, c.count), {ToU16(c.count)}), c.expected);
    }
}

TEST_F(ShippedLanguages, EmbeddedLookupIgnoresCaseAndKnowsOnlyLanguageFiles) {
    const auto lookup = EmbeddedResourceLookup();
    // Compares the contents of both answers, and the next line makes sure that they are not merely
    // both empty.
    EXPECT_EQ(lookup(u"lang", u"1049"), lookup(u"LANG", u"1049"));
    EXPECT_TRUE(lookup(u"LANG", u"1049"));
    // 1058 is an interface language that MapUiLanguage turns into 1049. The lookup itself does no
    // such mapping, so ids have to be mapped before they get here.
    EXPECT_FALSE(lookup(u"LANG", u"1058"));
    EXPECT_FALSE(lookup(u"HELP", u"1049"));
}

}  // namespace
}  // namespace kw
