/*
 * Supplies the program's texts by id from .lng files embedded as Qt resources. The constructor
 * scans them to build the list of languages and installs a lookup that routes text requests to
 * GetString. SelectLanguage then parses the chosen file again and fills the id-to-text map. Until
 * a file with a STRINGS section has been loaded, both forms of GetString answer with built-in
 * wording, so texts are available before any selection. The installed lookup holds a pointer to
 * this object and is taken out again by the destructor.
 */
#include "ui/standin/Language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "support/Texts.h"
#include "ui/QtText.h"

// Q_INIT_RESOURCE declares a global function, so it must be used outside any namespace; hence this
// wrapper above namespace kw.
static void InitLanguageResources() { Q_INIT_RESOURCE(icons); }

namespace kw {

Language* language = nullptr;

namespace {

const std::u16string NoStringText = u"<NO STRING>";

// Turns the two-character escapes for line feed, tab and carriage return into the characters
// themselves. Other pairs keep their backslash, and the i + 1 check lets a lone backslash at the
// end through without reading past the string.
std::u16string Unescape(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[i + 1];
            if (next == QLatin1Char('n')) { out += QLatin1Char('\n'); ++i; continue; }
            if (next == QLatin1Char('t')) { out += QLatin1Char('\t'); ++i; continue; }
            if (next == QLatin1Char('r')) { out += QLatin1Char('\r'); ++i; continue; }
        }
        out += value[i];
    }
    return FromQ(out);
}

// Section -> key -> value of one language file.
std::map<QString, std::map<QString, QString>> ReadLanguageFile(int langId) {
    std::map<QString, std::map<QString, QString>> sections;
    QFile file(QStringLiteral(":/lang/%1.lng").arg(langId));
    if (!file.open(QIODevice::ReadOnly)) return sections;
    const QByteArray bytes = file.readAll();
    // After an optional FF FE mark the bytes are taken as UTF-16 units of two bytes each; the
    // division drops an odd last byte.
    const qsizetype skip = bytes.startsWith("\xFF\xFE") ? 2 : 0;
    const QString text(reinterpret_cast<const QChar*>(bytes.constData() + skip), (bytes.size() - skip) / 2);
    QString section;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // Section names are stored in upper case and keys in lower case, so the lookups for
            // "LANGUAGE" or "name" work whatever case the file uses.
            section = line.mid(1, line.size() - 2).toUpper();
            sections[section].clear();  // a repeated section replaces the earlier one
        } else if (const qsizetype eq = line.indexOf(QLatin1Char('=')); eq > 0) {
            // Splitting at the first = lets a value contain further ones. A repeated key
            // overwrites the earlier value.
            sections[section][line.left(eq).trimmed().toLower()] = line.mid(eq + 1).trimmed();
        }
    }
    return sections;
}

}  // namespace

Language::Language() {
    InitLanguageResources();
    const QStringList files = QDir(QStringLiteral(":/lang")).entryList({QStringLiteral("*.lng")});
    bool english = false;
    for (const QString& name : files) {
        // The file name carries the id: 1033.lng gives 1033, while a name that is not a number
        // gives 0 and is passed over below.
        const int id = QFileInfo(name).baseName().toInt();
        const auto sections = ReadLanguageFile(id);
        const auto info = sections.find(QStringLiteral("LANGUAGE"));
        if (id <= 0 || info == sections.end()) continue;
        auto entry = std::make_unique<LangInfo>();
        entry->langId = id;
        auto value = [&](const char* key) {
            const auto it = info->second.find(QLatin1String(key));
            return it == info->second.end() ? std::u16string() : Unescape(it->second);
        };
        entry->name = value("name");
        entry->author = value("author");
        english = english || id == 1033;
        owned_.push_back(std::move(entry));
    }
    // English is offered even with no file of its own. Selecting it then finds no STRINGS section,
    // loaded_ stays false and the built-in texts are used.
    if (!english) owned_.push_back(std::make_unique<LangInfo>(LangInfo{1033, u"English", u""}));
    for (auto& entry : owned_) languages.push_back(entry.get());
    InstallTextLookup([this](int id) { return GetString(id); });
}

// The lookup captured this, so it is replaced by an empty one before the object goes away.
Language::~Language() { InstallTextLookup({}); }

// The old language is dropped before the id is checked: after a false result current is null and
// texts come from the built-in wording. A listed language without a STRINGS section still gives
// true.
bool Language::SelectLanguage(int langId) {
    current = nullptr;
    strings_.clear();
    loaded_ = false;
    for (LangInfo* entry : languages)
        if (entry->langId == langId) current = entry;
    if (!current) return false;
    const auto sections = ReadLanguageFile(langId);
    if (const auto it = sections.find(QStringLiteral("STRINGS")); it != sections.end()) {
        loaded_ = true;
        for (const auto& [key, value] : it->second) strings_[key.toInt()] = Unescape(value);
    }
    return true;
}

std::u16string Language::GetString(int id) {
    if (!loaded_) {
        std::u16string english = EnglishText(id);
        if (id == 603 && english.empty())
            english = u"This program is freeware. You may use and share it without charge.";
        return english.empty() ? NoStringText : english;
    }
    const auto it = strings_.find(id);
    return it == strings_.end() ? NoStringText : it->second;
}

// try_emplace keeps the first default for an id: asking for 7 with "Open" and later with "Close"
// gives "Open" both times while nothing is loaded. With a loaded language, a missing id gives
// NoStringText and not the default.
std::u16string Language::GetString(int id, std::u16string_view defaultText) {
    const auto [stored, inserted] = defaults_.try_emplace(id, defaultText);
    if (!loaded_) return stored->second;
    const auto it = strings_.find(id);
    return it == strings_.end() ? NoStringText : it->second;
}

// Entries 9 and 11 hold printf-style placeholders that are returned unfilled; an unknown id gives
// an empty text.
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
