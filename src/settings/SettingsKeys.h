#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <string_view>

#include "support/Defaults.h"
#include "support/Limits.h"
#include "support/PassphraseOptions.h"
#include "support/PronounceableCase.h"

namespace kw {

// Every key of the settings file, in the order of the table below.
enum class SettingId {
    MainLanguage,
    MainLeft,
    MainTop,
    MainStayOnTop,
    MainClearClipboard,
    MainPatternProfile,
    MainClearClipboardAfterCopy,
    MainClearClipboardDelay,
    MainKeepOutOfClipboardHistory,
    BrowserLeft,
    BrowserTop,
    BrowserWidth,
    BrowserHeight,
    BrowserState,
    SimpleLength,
    SimpleLowCase,
    SimpleUpCase,
    SimpleDigits,
    SimpleSpecSymbols,
    SimpleExclude,
    SimpleExclSymbols,
    PronounceableLength,
    PronounceableSymbCase,
    PronounceableUseSubst,
    PronounceableMultiSubst,
    PassphraseWords,
    PassphraseSeparator,
    PassphraseCase,
    PassphraseDigit,
    PassphraseList,
    PassphraseOwnList,
    SiteHost,
    SiteLength,
    ListProfile,
    ListCount,
    // The keys of every PATTERN<n> section (the section is named at the call).
    ProfileName,
    ProfilePattern,
    ProfileShuffle,
    ProfileExclude,
    ProfileExclSymbols,
    Count
};

enum class SettingType { Integer, Boolean, Text };

// Where the upper end of an integer's valid range comes from.
enum class SettingBound {
    Fixed,         // max
    ScreenWidth,   // the virtual screen's width
    ScreenHeight,  // the virtual screen's height
};

// The clipboard's clearing after a copy waits this many seconds.
inline constexpr int MinClipboardDelay = 5;
inline constexpr int MaxClipboardDelay = 600;

// The default of a key whose default is computed by its getter (centred, derived from the user's
// interface language): the getter sees "no valid value" and computes it.
inline constexpr int ComputedDefault = INT_MIN;

// One key: where it lives, its type, its default and the values it may take.
struct SettingKey {
    SettingId id;
    std::u16string_view section;  // empty for the profile keys
    std::u16string_view key;
    SettingType type;
    int defaultValue = 0;                  // Integer and Boolean (0/1); ComputedDefault for computed ones
    std::u16string_view defaultText = {};  // Text
    int min = 0;                           // Integer: valid values min … max (or the screen bound)
    int max = INT_MAX;
    SettingBound bound = SettingBound::Fixed;
    int setterCheckLine = 0;  // when not 0: setting an invalid value raises the consistency error there
};

// The user's own rules for a site, one key a host (lower case): the site table's rules are replaced by them.
inline constexpr std::u16string_view SiteRulesSection = u"SITE RULES";

inline constexpr std::size_t SettingCount = static_cast<std::size_t>(SettingId::Count);

// clang-format off
inline constexpr std::array<SettingKey, SettingCount> SettingsTable = {{
    // id                                section            key               type                   default  text  min max      bound                        check
    {SettingId::MainLanguage,            u"MAIN",           u"Language",      SettingType::Integer, ComputedDefault},
    {SettingId::MainLeft,                u"MAIN",           u"Left",          SettingType::Integer, ComputedDefault, {}, 0, INT_MAX, SettingBound::ScreenWidth},
    {SettingId::MainTop,                 u"MAIN",           u"Top",           SettingType::Integer, ComputedDefault, {}, 0, INT_MAX, SettingBound::ScreenHeight},
    {SettingId::MainStayOnTop,           u"MAIN",           u"StayOnTop",     SettingType::Boolean, 1},
    {SettingId::MainClearClipboard,      u"MAIN",           u"ClearClipboard", SettingType::Boolean, 0},
    // The Pattern page's selected profile by name; absent or unknown: the built-in one.
    {SettingId::MainPatternProfile,      u"MAIN",           u"PatternProfile", SettingType::Text,    0, u""},
    {SettingId::MainClearClipboardAfterCopy, u"MAIN",       u"ClearClipboardAfterCopy", SettingType::Boolean, 0},
    // Seconds from a copy to the clearing.
    {SettingId::MainClearClipboardDelay, u"MAIN",           u"ClearClipboardDelay", SettingType::Integer, 20, {}, MinClipboardDelay, MaxClipboardDelay},
    // Where the system keeps a history of copies (Windows): copied passwords are marked to stay out of it.
    {SettingId::MainKeepOutOfClipboardHistory, u"MAIN",     u"KeepOutOfClipboardHistory", SettingType::Boolean, 1},
    {SettingId::BrowserLeft,             u"BROWSER",        u"Left",          SettingType::Integer, ComputedDefault, {}, 0, INT_MAX, SettingBound::ScreenWidth},
    {SettingId::BrowserTop,              u"BROWSER",        u"Top",           SettingType::Integer, ComputedDefault, {}, 0, INT_MAX, SettingBound::ScreenHeight},
    {SettingId::BrowserWidth,            u"BROWSER",        u"Width",         SettingType::Integer, 615, {}, 0, INT_MAX, SettingBound::ScreenWidth},
    {SettingId::BrowserHeight,           u"BROWSER",        u"Height",        SettingType::Integer, 460, {}, 0, INT_MAX, SettingBound::ScreenHeight},
    // The state counts by the low byte of the stored number, taken as signed.
    {SettingId::BrowserState,            u"BROWSER",        u"State",         SettingType::Integer, 0, {}, 0, 2},
    // "Lenght" is spelled so in the file.
    {SettingId::SimpleLength,            u"SIMPLE",         u"Lenght",        SettingType::Integer, 8, {}, 1, MaxPasswordLength, SettingBound::Fixed, 229},
    {SettingId::SimpleLowCase,           u"SIMPLE",         u"LowCase",       SettingType::Boolean, 1},
    {SettingId::SimpleUpCase,            u"SIMPLE",         u"UpCase",        SettingType::Boolean, 1},
    {SettingId::SimpleDigits,            u"SIMPLE",         u"Digits",        SettingType::Boolean, 1},
    {SettingId::SimpleSpecSymbols,       u"SIMPLE",         u"SpecSymbols",   SettingType::Boolean, 1},
    {SettingId::SimpleExclude,           u"SIMPLE",         u"Exclude",       SettingType::Boolean, 0},
    {SettingId::SimpleExclSymbols,       u"SIMPLE",         u"ExclSymbols",   SettingType::Text,    0, DefaultExcludedSymbols},
    {SettingId::PronounceableLength,     u"PRONOUNCEABLE",  u"Lenght",        SettingType::Integer, 8, {}, 1, MaxPasswordLength, SettingBound::Fixed, 236},
    {SettingId::PronounceableSymbCase,   u"PRONOUNCEABLE",  u"SymbCase",      SettingType::Integer, Lower, {}, Lower, Mixed},
    {SettingId::PronounceableUseSubst,   u"PRONOUNCEABLE",  u"UseSubst",      SettingType::Boolean, 0},
    {SettingId::PronounceableMultiSubst, u"PRONOUNCEABLE",  u"MultiSubst",    SettingType::Boolean, 0},
    {SettingId::PassphraseWords,         u"PASSPHRASE",     u"Words",         SettingType::Integer, 6, {}, MinPassphraseWords, MaxPassphraseWords},
    // One character or none; anything longer reads as the default.
    {SettingId::PassphraseSeparator,     u"PASSPHRASE",     u"Separator",     SettingType::Text,    0, u" "},
    {SettingId::PassphraseCase,          u"PASSPHRASE",     u"Case",          SettingType::Integer, PassphraseLower, {}, PassphraseLower, PassphraseUpper},
    {SettingId::PassphraseDigit,         u"PASSPHRASE",     u"Digit",         SettingType::Boolean, 0},
    // A built-in list's code or "own"; absent or unknown: the interface language's list.
    {SettingId::PassphraseList,          u"PASSPHRASE",     u"List",          SettingType::Text,    0, u""},
    // The user's own list, kept while a built-in list is chosen and while the file is gone.
    {SettingId::PassphraseOwnList,       u"PASSPHRASE",     u"OwnList",       SettingType::Text,    0, u""},
    // The address typed on the Site page, and its length; 0: the rules' preferred length.
    {SettingId::SiteHost,                u"SITE",           u"Host",          SettingType::Text,    0, u""},
    {SettingId::SiteLength,              u"SITE",           u"Length",        SettingType::Integer, 0, {}, 0, MaxPasswordLength},
    {SettingId::ListProfile,             u"LIST",           u"Profile",       SettingType::Integer, 0},
    {SettingId::ListCount,               u"LIST",           u"Count",         SettingType::Integer, 25, {}, 0, MaxPasswordCount, SettingBound::Fixed, 584},
    {SettingId::ProfileName,             {},                u"Name",          SettingType::Text,    0, u""},
    {SettingId::ProfilePattern,          {},                u"Pattern",       SettingType::Text,    0, u""},
    {SettingId::ProfileShuffle,          {},                u"Shuffle",       SettingType::Boolean, 1},
    {SettingId::ProfileExclude,          {},                u"Exclude",       SettingType::Boolean, 0},
    {SettingId::ProfileExclSymbols,      {},                u"ExclSymbols",   SettingType::Text,    0, DefaultExcludedSymbols},
}};
// clang-format on

constexpr const SettingKey& KeyOf(SettingId id) {
    return SettingsTable[static_cast<std::size_t>(id)];
}

// Each row sits at the index of its id.
constexpr bool TableInIdOrder() {
    for (std::size_t i = 0; i < SettingsTable.size(); ++i)
        if (static_cast<std::size_t>(SettingsTable[i].id) != i) return false;
    return true;
}
static_assert(TableInIdOrder(), "SettingsTable rows must follow SettingId");

}  // namespace kw
