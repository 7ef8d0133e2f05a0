#pragma once
// Stand-in until the localization library lands on main: reads the embedded language files itself.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

struct LangInfo {
    int langId = 0;
    std::u16string name;
    std::u16string author;
};

class Language {
public:
    Language();
    ~Language();
    std::vector<LangInfo*> languages;
    LangInfo* current = nullptr;

    bool SelectLanguage(int langId);
    // Message form: the text of the current language, or the built-in English.
    std::u16string GetString(int id);
    // Interface form: the first default given for an id is kept as its built-in wording.
    std::u16string GetString(int id, std::u16string_view defaultText);

private:
    std::vector<std::unique_ptr<LangInfo>> owned_;
    std::map<int, std::u16string> defaults_;
    std::map<int, std::u16string> strings_;
    bool loaded_ = false;
};

extern Language* language;

// Entry N of the built-in string table.
std::u16string BuiltinText(int id);

// "FileVersion" of the running executable; empty when it carries no version block.
std::u16string OwnFileVersion();

}  // namespace kw
