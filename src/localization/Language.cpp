/*
 * Keeps the list of interface languages and answers text lookups from the selected language file,
 * or from the built-in texts when none is loaded. strings_ decides which source answers; current_
 * points to the chosen entry of languages_. The global object starts with an empty list, so
 * LoadLanguageList must run before SelectLanguage can find anything in it, and
 * InstallLanguageTextLookup connects a store to the message functions.
 */
#include "localization/Language.h"

#include <algorithm>

#include "localization/LanguageStringTable.h"
#include "support/LanguageTables.h"
#include "support/MessageIds.h"
#include "support/MessageText.h"
#include "support/Resources.h"
#include "support/StringHelpers.h"
#include "support/TextFile.h"

namespace kw {

const std::u16string NoStringText = BuiltInString(BuiltInId::NoString);

Language language{Language::Deferred{}};

namespace {

constexpr std::u16string_view kLanguageSection = u"LANGUAGE";
constexpr std::u16string_view kStringsSection = u"STRINGS";
constexpr std::int32_t kEnglish = 1033;

std::unique_ptr<TMyIniFile> ParseLanguageFile(std::int32_t langId) {
    const std::string_view bytes = RequireResource(u"LANG", ToU16(langId));
    auto store = std::make_unique<TMyIniFile>();
    store->SetStrings(SplitUtf16LeLines(bytes));
    return store;
}

}  // namespace

Language::Language() {
    LoadLanguageList();
}

Language::~Language() {
    ClearLanguageList();
}

// current_ points to an object that languages_ owns, so it must be reset together with the list.
void Language::ClearLanguageList() {
    languages_.clear();
    current_ = nullptr;
}

void Language::LoadLanguageList() {
    ClearLanguageList();
    // The selected file belonged to an entry that is gone now.
    strings_.reset();
    englishFound_ = false;

    for (const std::int32_t langId : BuiltInLanguages) {
        const auto file = ParseLanguageFile(langId);
        std::u16string name = file->ReadString(kLanguageSection, u"name", u"");
        if (!file->SectionExists(kLanguageSection) || name.empty()) continue;
        std::u16string author = file->ReadString(kLanguageSection, u"author", u"");
        languages_.push_back(
            std::make_unique<const LangInfo>(LangInfo{langId, std::move(name), std::move(author)}));
        if (langId == kEnglish) englishFound_ = true;
    }
    if (!englishFound_)
        languages_.push_back(
            std::make_unique<const LangInfo>(LangInfo{kEnglish, BuiltInString(BuiltInId::EnglishLanguageName),
                                                      BuiltInString(BuiltInId::EnglishLanguageAuthor)}));
}

bool Language::SelectLanguage(std::int32_t langId) {
    // The old file is dropped first: if the id is not offered or parsing throws, the built-in
    // texts answer, while current_ keeps its earlier entry.
    strings_.reset();
    const auto found = std::find_if(languages_.begin(), languages_.end(),
                                    [langId](const auto& info) { return info->langId == langId; });
    if (found == languages_.end()) return false;
    if (langId == kEnglish && !englishFound_) {
        // The built-in English entry: no file, the built-in texts answer.
        current_ = found->get();
        return false;
    }
    strings_ = ParseLanguageFile(langId);
    current_ = found->get();
    return true;
}

std::u16string Language::GetString(std::int32_t id) const {
    if (!strings_) return BuiltInString(id);
    return strings_->ReadString(kStringsSection, ToU16(id), NoStringText);
}

std::u16string Language::GetString(std::int32_t id, std::u16string_view defaultText) {
    // Stored even while a file is selected, so that the first default is there if the built-in
    // texts take over later; try_emplace leaves that first text alone on later calls.
    const auto stored = defaults_.try_emplace(id, defaultText).first;
    if (strings_) return strings_->ReadString(kStringsSection, ToU16(id), NoStringText);
    return stored->second;
}

std::int32_t Language::textLanguage() const noexcept {
    // current_ alone is not enough: it can name an entry whose file is not loaded.
    return strings_ && current_ ? current_->langId : kEnglish;
}

void InstallLanguageTextLookup(Language& store) {
    // Both lambdas hold store by reference, so it must outlive their use.
    InstallTextLookup([&store](int id) { return store.GetString(id); });
    InstallTextLanguage([&store] { return store.textLanguage(); });
}

}  // namespace kw
