#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "settings/MyIniFile.h"

namespace kw {

// One language the program offers; never changed after its creation.
struct LangInfo {
    std::int32_t langId = 0;  // the LANG resource's name, or 1033 for the built-in English entry
    std::u16string name;      // shown in the language box
    std::u16string author;    // about the translator; may be empty
};

// The missing-text marker, entry 0 of the built-in string table ("<NO STRING>").
extern const std::u16string NoStringText;

// The interface-language store: finds the shipped language files (LANG resources, through the program's
// resource lookup), holds the parsed file of the selected language and answers every text lookup. Without
// a selected file every lookup answers from the built-in texts.
class Language {
public:
    using LanguageList = std::vector<std::unique_ptr<const LangInfo>>;

    // Runs LoadLanguageList. Raises kw::Exception when a LANG resource of BuiltInLanguages is missing.
    Language();
    // Loads nothing: for the program's global object, which is constructed before the resource lookup can
    // be installed and loads its list when the program calls LoadLanguageList.
    struct Deferred {};
    explicit Language(Deferred) noexcept {}
    ~Language();
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;

    // Rebuilds `languages` from the LANG resources in the order of BuiltInLanguages, skipping files
    // without a name, and appends the built-in English entry when no valid 1033 file exists. Leaves no
    // language selected. Raises kw::Exception naming a missing LANG resource.
    void LoadLanguageList();

    // Loads the file of `langId`; false when the built-in texts are in force afterwards (the identifier is
    // not offered, or it is the built-in English entry).
    bool SelectLanguage(std::int32_t langId);

    // Message texts: the selected file's text (NoStringText when it lacks the id), else the built-in
    // string table's (empty when it lacks the id).
    std::u16string GetString(std::int32_t id) const;

    // Interface texts: the first defaultText given for an id is kept for good and answers while no file is
    // selected; with a file selected, its text (NoStringText when it lacks the id).
    std::u16string GetString(std::int32_t id, std::u16string_view defaultText);

    const LanguageList& languages() const noexcept { return languages_; }
    // The selected language, or null before the first successful selection. Selecting the built-in English
    // entry makes it current although no file is loaded for it.
    const LangInfo* current() const noexcept { return current_; }
    // The language the message texts answer in: the selected file's, else English (the built-in texts).
    std::int32_t textLanguage() const noexcept;

private:
    void ClearLanguageList();

    LanguageList languages_;
    const LangInfo* current_ = nullptr;
    std::unique_ptr<TMyIniFile> strings_;  // the file of current_, or null while the built-in texts answer
    std::map<std::int32_t, std::u16string> defaults_;
    bool englishFound_ = false;
};

// The program's language object. The program installs its resource lookup, then calls
// language.LoadLanguageList() before the main window is created.
extern Language language;

// Routes kw::Text (the message texts the core raises and shows) through `store`'s message lookup, and
// kw::CountedText's plural forms through the language of its texts.
void InstallLanguageTextLookup(Language& store = language);

}  // namespace kw
