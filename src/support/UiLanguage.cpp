/*
 * Works out a 16-bit Windows language identifier from a locale name and lets a fixed value stand
 * in for the system's answer. UiLanguageFromEnvironment picks the deciding variable and passes its
 * value to LocaleToLangId, which splits the name into language, territory and variant and searches
 * kLocaleIds for the closest entry. The search relies on the table's order and on the letter case
 * that Lower and Upper produce. UserDefaultUILanguage consults the shared value `overridden`
 * before it asks SystemUiLanguage, which each platform defines for itself.
 */
#include "support/UiLanguage.h"

#include <array>
#include <string>

namespace kw {

namespace {

// Zero means that nothing is fixed, so zero itself cannot be used as a fixed answer. No lock
// guards it, so it must not change while another thread reads it.
std::uint16_t overridden = 0;

struct LocaleId {
    std::string_view language;   // ISO 639 code, lower case
    std::string_view territory;  // ISO 3166 code, upper case; empty for a script or modifier entry
    std::string_view variant;    // POSIX modifier ("latin") or empty
    // The low ten bits are the language and the upper six the regional form: 0x0407 and 0x0807 are
    // both German (0x07), with forms 1 and 2.
    std::uint16_t langId;
};

// The first entry of each language is the one a locale without a known territory gets.
constexpr std::array kLocaleIds = std::to_array<LocaleId>({
    {"af", "ZA", "", 0x0436},      {"am", "ET", "", 0x045E},         {"ar", "SA", "", 0x0401},
    {"ar", "IQ", "", 0x0801},      {"ar", "EG", "", 0x0C01},         {"ar", "LY", "", 0x1001},
    {"ar", "DZ", "", 0x1401},      {"ar", "MA", "", 0x1801},         {"ar", "TN", "", 0x1C01},
    {"ar", "OM", "", 0x2001},      {"ar", "YE", "", 0x2401},         {"ar", "SY", "", 0x2801},
    {"ar", "JO", "", 0x2C01},      {"ar", "LB", "", 0x3001},         {"ar", "KW", "", 0x3401},
    {"ar", "AE", "", 0x3801},      {"ar", "BH", "", 0x3C01},         {"ar", "QA", "", 0x4001},
    {"az", "AZ", "", 0x042C},      {"be", "BY", "", 0x0423},         {"bg", "BG", "", 0x0402},
    {"bn", "IN", "", 0x0445},      {"bn", "BD", "", 0x0845},         {"bs", "BA", "", 0x141A},
    {"ca", "ES", "", 0x0403},      {"ca", "ES", "valencia", 0x0803}, {"cs", "CZ", "", 0x0405},
    {"cy", "GB", "", 0x0452},      {"da", "DK", "", 0x0406},         {"de", "DE", "", 0x0407},
    {"de", "CH", "", 0x0807},      {"de", "AT", "", 0x0C07},         {"de", "LU", "", 0x1007},
    {"de", "LI", "", 0x1407},      {"el", "GR", "", 0x0408},         {"en", "US", "", 0x0409},
    {"en", "GB", "", 0x0809},      {"en", "AU", "", 0x0C09},         {"en", "CA", "", 0x1009},
    {"en", "NZ", "", 0x1409},      {"en", "IE", "", 0x1809},         {"en", "ZA", "", 0x1C09},
    {"en", "JM", "", 0x2009},      {"en", "BZ", "", 0x2809},         {"en", "TT", "", 0x2C09},
    {"en", "ZW", "", 0x3009},      {"en", "PH", "", 0x3409},         {"en", "IN", "", 0x4009},
    {"en", "MY", "", 0x4409},      {"en", "SG", "", 0x4809},         {"es", "ES", "", 0x0C0A},
    {"es", "MX", "", 0x080A},      {"es", "GT", "", 0x100A},         {"es", "CR", "", 0x140A},
    {"es", "PA", "", 0x180A},      {"es", "DO", "", 0x1C0A},         {"es", "VE", "", 0x200A},
    {"es", "CO", "", 0x240A},      {"es", "PE", "", 0x280A},         {"es", "AR", "", 0x2C0A},
    {"es", "EC", "", 0x300A},      {"es", "CL", "", 0x340A},         {"es", "UY", "", 0x380A},
    {"es", "PY", "", 0x3C0A},      {"es", "BO", "", 0x400A},         {"es", "SV", "", 0x440A},
    {"es", "HN", "", 0x480A},      {"es", "NI", "", 0x4C0A},         {"es", "PR", "", 0x500A},
    {"es", "US", "", 0x540A},      {"et", "EE", "", 0x0425},         {"eu", "ES", "", 0x042D},
    {"fa", "IR", "", 0x0429},      {"fi", "FI", "", 0x040B},         {"fil", "PH", "", 0x0464},
    {"fo", "FO", "", 0x0438},      {"fr", "FR", "", 0x040C},         {"fr", "BE", "", 0x080C},
    {"fr", "CA", "", 0x0C0C},      {"fr", "CH", "", 0x100C},         {"fr", "LU", "", 0x140C},
    {"fr", "MC", "", 0x180C},      {"ga", "IE", "", 0x083C},         {"gl", "ES", "", 0x0456},
    {"gu", "IN", "", 0x0447},      {"he", "IL", "", 0x040D},         {"hi", "IN", "", 0x0439},
    {"hr", "HR", "", 0x041A},      {"hr", "BA", "", 0x101A},         {"hu", "HU", "", 0x040E},
    {"hy", "AM", "", 0x042B},      {"id", "ID", "", 0x0421},         {"is", "IS", "", 0x040F},
    {"it", "IT", "", 0x0410},      {"it", "CH", "", 0x0810},         {"ja", "JP", "", 0x0411},
    {"ka", "GE", "", 0x0437},      {"kk", "KZ", "", 0x043F},         {"km", "KH", "", 0x0453},
    {"kn", "IN", "", 0x044B},      {"ko", "KR", "", 0x0412},         {"ky", "KG", "", 0x0440},
    {"lo", "LA", "", 0x0454},      {"lt", "LT", "", 0x0427},         {"lv", "LV", "", 0x0426},
    {"mk", "MK", "", 0x042F},      {"ml", "IN", "", 0x044C},         {"mn", "MN", "", 0x0450},
    {"mr", "IN", "", 0x044E},      {"ms", "MY", "", 0x043E},         {"ms", "BN", "", 0x083E},
    {"mt", "MT", "", 0x043A},      {"nb", "NO", "", 0x0414},         {"no", "NO", "", 0x0414},
    {"nn", "NO", "", 0x0814},      {"ne", "NP", "", 0x0461},         {"nl", "NL", "", 0x0413},
    {"nl", "BE", "", 0x0813},      {"pa", "IN", "", 0x0446},         {"pl", "PL", "", 0x0415},
    {"pt", "BR", "", 0x0416},      {"pt", "PT", "", 0x0816},         {"ro", "RO", "", 0x0418},
    {"ro", "MD", "", 0x0818},      {"ru", "RU", "", 0x0419},         {"ru", "MD", "", 0x0819},
    {"sk", "SK", "", 0x041B},      {"sl", "SI", "", 0x0424},         {"sq", "AL", "", 0x041C},
    {"sr", "RS", "", 0x281A},      {"sr", "RS", "latin", 0x241A},    {"sr", "ME", "", 0x301A},
    {"sr", "ME", "latin", 0x2C1A}, {"sv", "SE", "", 0x041D},         {"sv", "FI", "", 0x081D},
    {"sw", "KE", "", 0x0441},      {"ta", "IN", "", 0x0449},         {"te", "IN", "", 0x044A},
    {"th", "TH", "", 0x041E},      {"tr", "TR", "", 0x041F},         {"uk", "UA", "", 0x0422},
    {"ur", "PK", "", 0x0420},      {"uz", "UZ", "", 0x0443},         {"uz", "UZ", "cyrillic", 0x0843},
    {"vi", "VN", "", 0x042A},      {"xh", "ZA", "", 0x0434},         {"zh", "CN", "", 0x0804},
    {"zh", "TW", "", 0x0404},      {"zh", "HK", "", 0x0C04},         {"zh", "SG", "", 0x1004},
    {"zh", "MO", "", 0x1404},      {"zu", "ZA", "", 0x0435},
});

// Changes ASCII letters alone and does not depend on the C locale, whose tolower may treat letters
// differently; the table's keys are plain ASCII.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// An empty piece counts as not letters, which makes LocaleToLangId refuse a name that starts with
// a separator, such as "_US".
bool IsLetters(std::string_view s) {
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return !s.empty();
}

// A BCP 47 script subtag stands for the POSIX modifier, or for Chinese the territory, that names the same
// writing.
void ApplyScript(const std::string& language, std::string_view script, std::string& scriptTerritory,
                 std::string& variant) {
    // The language arrives here already in lower case, because its piece comes first; the script
    // is lowered so that "Latn" and "latn" act alike.
    const std::string s = Lower(script);
    if (language == "sr" && s == "latn") variant = "latin";
    if (language == "uz" && s == "cyrl") variant = "cyrillic";
    // This is a fallback kept apart from the real territory, so "zh-Hant" ends at TW (0x0404)
    // while "zh-Hant-HK" keeps HK (0x0C04). Another script leaves it empty, and Chinese then gets
    // its first entry, CN.
    if (language == "zh") scriptTerritory = s == "hant" ? "TW" : s == "hans" ? "CN" : "";
}

}  // namespace

std::uint16_t LocaleToLangId(std::string_view locale) {
    // These names carry no language. "C.UTF-8" is caught here as well; otherwise "C" would be
    // taken for an unknown one-letter language.
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return 0x0409;

    // language[_territory][.codeset][@modifier], or language[-script][-region] with hyphens.
    std::string variant;
    // The modifier comes off before the codeset because it stands last: in "sr_RS.UTF-8@latin", a
    // cut at the dot first would lose "latin".
    if (const auto at = locale.find('@'); at != std::string_view::npos) {
        variant = Lower(locale.substr(at + 1));
        locale = locale.substr(0, at);
    }
    if (const auto dot = locale.find('.'); dot != std::string_view::npos) locale = locale.substr(0, dot);

    std::string language;
    std::string territory;
    std::string scriptTerritory;
    bool first = true;
    while (!locale.empty()) {
        // Both separators are accepted at each place, so "pt_BR" and "pt-BR" take the same path.
        // Without a separator the piece is the whole rest, and the loop ends after it.
        const auto sep = locale.find_first_of("_-");
        const std::string_view piece = locale.substr(0, sep);
        locale = sep == std::string_view::npos ? std::string_view{} : locale.substr(sep + 1);
        if (first) {
            // The longest language code in the table has three letters, so a longer first piece
            // cannot match and is refused at once.
            if (!IsLetters(piece) || piece.size() > 3) return kUnknownLangId;
            language = Lower(piece);
            first = false;
        } else if (piece.size() == 4 && IsLetters(piece)) {
            // Four letters mark a script, wherever the piece stands after the language.
            // "sr-Latn-RS" sets the variant to "latin" here and the territory to RS next, which
            // finds 0x241A.
            ApplyScript(language, piece, scriptTerritory, variant);
        } else if (territory.empty()) {
            // The first other piece becomes the territory, and later ones are passed over. It need
            // not be in the table: "es-419" finds no such territory and falls back to the first
            // Spanish entry, 0x0C0A.
            territory = Upper(piece);
        }
    }
    // A territory given in the name wins over the one derived from the script, so this has to wait
    // until all pieces are read.
    if (territory.empty()) territory = scriptTerritory;

    const LocaleId* languageDefault = nullptr;
    const LocaleId* territoryMatch = nullptr;
    for (const auto& entry : kLocaleIds) {
        if (entry.language != language) continue;
        // Entries of a language are tried in table order, so moving its first entry changes what
        // an unknown or absent territory gives.
        if (languageDefault == nullptr) languageDefault = &entry;
        if (entry.territory != territory) continue;
        // Language, territory and variant all agree, and no later entry can be better:
        // "ca_ES@valencia" returns 0x0803.
        if (entry.variant == variant) return entry.langId;
        // Remembers the plain entry of the territory for a variant the table does not know:
        // "de_DE@euro" finds no "euro" entry and returns 0x0407.
        if (territoryMatch == nullptr && entry.variant.empty()) territoryMatch = &entry;
    }
    if (territoryMatch != nullptr) return territoryMatch->langId;
    // A name that left no language at all, such as ".UTF-8", matches no entry and ends as
    // kUnknownLangId too.
    return languageDefault != nullptr ? languageDefault->langId : kUnknownLangId;
}

std::uint16_t UiLanguageFromEnvironment(const EnvironmentReader& getVariable) {
    // The order is the precedence. A variable set to an empty string counts as not set, and one
    // set to "C" decides for US English without a look at LANGUAGE.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getVariable(name);
        // The value is turned into a number before the reader is called again, so the reader may
        // reuse its buffer between calls.
        if (value != nullptr && *value != '\0') return LocaleToLangId(value);
    }
    const char* list = getVariable("LANGUAGE");
    if (list == nullptr) return LocaleToLangId("");
    std::string_view first(list);
    // Without a colon, find returns npos and the whole value is kept; "de:en" gives "de". An empty
    // first entry leads to US English, like a missing variable.
    first = first.substr(0, first.find(':'));
    return LocaleToLangId(first);
}

std::uint16_t UserDefaultUILanguage() {
    if (overridden != 0) return overridden;
    return SystemUiLanguage();
}

// The guard has to be kept in a named variable: a discarded result ends with the statement, and
// the fixed answer with it.
SeamGuard ReplaceUserDefaultUILanguage(std::uint16_t langId) {
    return SeamGuard(overridden, langId);
}

}  // namespace kw
