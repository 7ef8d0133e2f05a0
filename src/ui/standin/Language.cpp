#include "ui/standin/Language.h"

namespace kw {

Language* language = nullptr;

Language::Language() {
    owned_.push_back(std::make_unique<LangInfo>(LangInfo{1033, u"English", u""}));
    for (auto& entry : owned_) languages.push_back(entry.get());
}

bool Language::SelectLanguage(int langId) {
    for (LangInfo* entry : languages)
        if (entry->langId == langId) {
            current = entry;
            return true;
        }
    return false;
}

std::u16string Language::GetString(int id, std::u16string_view defaultText) {
    auto [it, inserted] = defaults_.try_emplace(id, defaultText);
    return it->second;
}

std::u16string BuiltinText(int id) {
    switch (id) {
        case 1: return u"Help_";
        case 2:
            return u"An unhandled error has occured!\nPlease send bugreport to <support@keywright.example>\n\n";
        case 5: return u"Keywright developers";
        case 6: return u"the Tango Desktop Project";
        case 7: return u"Copyright \u00A9 2024";
        case 8: return u"<a href=\"https://keywright.example/\">keywright.example</a>";
        case 9:
            return u"<a href=\"mailto:support@keywright.example?subject=Keywright&body=App. version is "
                   u"%s\">support@keywright.example</a>";
        case 10: return u"<a href=\"http://tango.freedesktop.org/\">tango.freedesktop.org</a>";
        case 11: return u"https://keywright.example/donate.php?proj_id=%d&version=%s&lang_id=%d";
        default: return u"";
    }
}

std::u16string OwnFileVersion() { return u""; }

}  // namespace kw
