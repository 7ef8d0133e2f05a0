/*
 * Turns the rows of SettingsTable into typed reads and writes on the in-memory INI document held
 * by the base class TMyIniFile. A getter hands a SettingId to GetInteger, GetBoolean or GetText,
 * which find section, key and default through KeyOf; a setter takes the same way back and changes
 * the document, not the disk. Numbers are checked against the table's range when read, so a bad
 * stored value shows up as a default, while writing checks just the keys that have a check line.
 * Getters whose default depends on the screen or the interface language use ReadValid and compute
 * the fallback themselves. WriteFileNow puts the document on disk, and the destructor calls it
 * too.
 */
#include "settings/Settings.h"

#include <cstdint>

#include "support/Defaults.h"
#include "support/Error.h"
#include "support/LanguageTables.h"
#include "support/PassphraseLists.h"
#include "support/StringHelpers.h"
#include "support/UiLanguage.h"

namespace kw {

namespace {

// The profile keys have no section in the table, so their callers must name one; for the other
// keys the argument is normally left empty and the table's section applies. A section that is
// given wins over the table's.
constexpr std::u16string_view SectionOf(const SettingKey& k, std::u16string_view section) {
    return section.empty() ? k.section : section;
}

// Both ends are inclusive. A screen-bound key checked without a screen gets the upper end -1,
// which lies below its minimum of 0, so no value passes; callers must hand in the screen for those
// keys.
bool InRange(const SettingKey& k, int value, const ScreenRect* screen) {
    int max = k.max;
    if (k.bound == SettingBound::ScreenWidth) max = screen ? screen->width : -1;
    if (k.bound == SettingBound::ScreenHeight) max = screen ? screen->height : -1;
    return value >= k.min && value <= max;
}

// Centre of the virtual screen along one axis; the division truncates toward zero.
int Centred(int screenStart, int screenExtent, int windowExtent) {
    // With a screen starting at -1920, 3840 wide, and a window of 615: 3225 / 2 gives 1612, and
    // the result is -308. A window larger than the screen gets a negative offset, so it sticks out
    // on both sides.
    return (screenExtent - windowExtent) / 2 + screenStart;
}

}  // namespace

Settings::Settings(std::filesystem::path file) : TMyIniFile(std::move(file)) {
    // Everything stored from now on comes back exactly, whatever form the file was read in.
    UseReversibleEscaping();
}

Settings::~Settings() {
    // A failure loses the settings of this run; the previous file is untouched and the program ends normally.
    WriteFileNow();
    // The profile belongs to the profile box, so the pointer is dropped here and not deleted.
    defaultProfile = nullptr;
}

// Being noexcept, it can be called from the destructor: whatever UpdateFile throws becomes false.
// After a failed load it must not write, because the document then holds defaults instead of the
// user's values and would replace the file that could not be read.
bool Settings::WriteFileNow() noexcept {
    if (CannotSave()) return false;
    try {
        UpdateFile();
        return true;
    } catch (...) {
        return false;
    }
}

std::filesystem::path Settings::IniPathFor(const std::filesystem::path& executable) {
    std::filesystem::path ini = executable;
    // Only the last extension is exchanged, and the folder stays: "tool.exe" becomes "tool.ini",
    // and a name without an extension gets ".ini" appended.
    ini.replace_extension(".ini");
    return ini;
}

std::u16string Settings::DefaultExcludedChars() {
    return std::u16string(DefaultExcludedSymbols);
}

// --- access through the key table

std::optional<int> Settings::ReadNumber(SettingId id) const {
    const SettingKey& k = KeyOf(id);
    // No range check happens here. The help window's state relies on that, since it has to be cut
    // to its low byte before it is checked.
    return ParseInteger(ReadString(k.section, k.key, u""));
}

// Gives nothing both for a number that is missing or does not parse and for one out of range, so
// callers use one fallback for all these cases. The screen is needed for the keys bounded by its
// width or height.
std::optional<int> Settings::ReadValid(SettingId id, const ScreenRect* screen) const {
    const std::optional<int> value = ReadNumber(id);
    if (value && InRange(KeyOf(id), *value, screen)) return value;
    return std::nullopt;
}

// Passes no screen, so a screen-bound key would give its table default whatever is stored, which
// for the positions is the ComputedDefault marker. Those keys are read through ReadValid instead.
int Settings::GetInteger(SettingId id) const {
    return ReadValid(id).value_or(KeyOf(id).defaultValue);
}

void Settings::SetInteger(SettingId id, int value) {
    const SettingKey& k = KeyOf(id);
    // Runs before the write, so a refused value leaves the document as it was. Keys without a
    // check line take any number, and the range then applies on reading: a clipboard delay of 700
    // is stored but reads back as 20, the default, because the limit is 600.
    if (k.setterCheckLine != 0) Check(InRange(k, value, nullptr), "Settings", k.setterCheckLine);
    WriteInteger(k.section, k.key, value);
}

bool Settings::GetBoolean(SettingId id, std::u16string_view section) const {
    const SettingKey& k = KeyOf(id);
    return ReadBool(SectionOf(k, section), k.key, k.defaultValue != 0);
}

void Settings::SetBoolean(SettingId id, bool value, std::u16string_view section) {
    const SettingKey& k = KeyOf(id);
    WriteBool(SectionOf(k, section), k.key, value);
}

std::u16string Settings::GetText(SettingId id, std::u16string_view section) const {
    const SettingKey& k = KeyOf(id);
    return ReadString(SectionOf(k, section), k.key, k.defaultText);
}

void Settings::SetText(SettingId id, std::u16string_view value, std::u16string_view section) {
    const SettingKey& k = KeyOf(id);
    WriteString(SectionOf(k, section), k.key, value);
}

// --- MAIN

int Settings::GetLanguage() const {
    // The valid range starts at 0, so a negative stored id counts as absent. The mapped language
    // is returned without being stored; until SetLanguage is called, the result keeps following
    // the user's interface language.
    if (const auto stored = ReadValid(SettingId::MainLanguage)) return *stored;
    return MapUiLanguage(UserDefaultUILanguage());
}

void Settings::SetLanguage(int langId) {
    SetInteger(SettingId::MainLanguage, langId);
}

void Settings::SaveMainPosition(int left, int top) {
    SetInteger(SettingId::MainLeft, left);
    SetInteger(SettingId::MainTop, top);
}

WindowPosition Settings::GetMainPosition(const ScreenRect& virtualScreen, WindowSize mainWindow) const {
    // Each axis is decided on its own, so a valid left is kept even when top has to be centred. On
    // a screen 1920 wide starting at 0, an 800 wide window without a stored left lands at (1920 -
    // 800) / 2 = 560.
    const auto left = ReadValid(SettingId::MainLeft, &virtualScreen);
    const auto top = ReadValid(SettingId::MainTop, &virtualScreen);
    return {left ? *left : Centred(virtualScreen.left, virtualScreen.width, mainWindow.width),
            top ? *top : Centred(virtualScreen.top, virtualScreen.height, mainWindow.height)};
}

bool Settings::GetStayOnTop() const {
    return GetBoolean(SettingId::MainStayOnTop);
}

void Settings::SetStayOnTop(bool value) {
    SetBoolean(SettingId::MainStayOnTop, value);
}

bool Settings::GetClearClipboard() const {
    return GetBoolean(SettingId::MainClearClipboard);
}

void Settings::SetClearClipboard(bool value) {
    SetBoolean(SettingId::MainClearClipboard, value);
}

std::u16string Settings::GetSelectedProfile() const {
    return GetText(SettingId::MainPatternProfile);
}

void Settings::SaveSelectedProfile(std::u16string_view name) {
    SetText(SettingId::MainPatternProfile, name);
}

bool Settings::GetKeepOutOfClipboardHistory() const {
    return GetBoolean(SettingId::MainKeepOutOfClipboardHistory);
}

void Settings::SetKeepOutOfClipboardHistory(bool value) {
    SetBoolean(SettingId::MainKeepOutOfClipboardHistory, value);
}

bool Settings::GetClearClipboardAfterCopy() const {
    return GetBoolean(SettingId::MainClearClipboardAfterCopy);
}

void Settings::SetClearClipboardAfterCopy(bool value) {
    SetBoolean(SettingId::MainClearClipboardAfterCopy, value);
}

int Settings::GetClearClipboardDelay() const {
    return GetInteger(SettingId::MainClearClipboardDelay);
}

void Settings::SetClearClipboardDelay(int seconds) {
    SetInteger(SettingId::MainClearClipboardDelay, seconds);
}

// --- BROWSER

HelpWindowPlacement Settings::GetHelpWindowPlacement(const ScreenRect& virtualScreen) const {
    HelpWindowPlacement p;
    // The size has to be settled before the position, because centring uses the width and height
    // chosen here. If 3000 is stored and the screen is 1920 wide, the width falls back to 615 and
    // a missing left becomes 652.
    p.width = ReadValid(SettingId::BrowserWidth, &virtualScreen)
                  .value_or(KeyOf(SettingId::BrowserWidth).defaultValue);
    p.height = ReadValid(SettingId::BrowserHeight, &virtualScreen)
                   .value_or(KeyOf(SettingId::BrowserHeight).defaultValue);
    const auto left = ReadValid(SettingId::BrowserLeft, &virtualScreen);
    const auto top = ReadValid(SettingId::BrowserTop, &virtualScreen);
    p.left = left ? *left : Centred(virtualScreen.left, virtualScreen.width, p.width);
    p.top = top ? *top : Centred(virtualScreen.top, virtualScreen.height, p.height);
    // The state counts by its low byte, taken as signed.
    const int stored =
        ReadNumber(SettingId::BrowserState).value_or(KeyOf(SettingId::BrowserState).defaultValue);
    // Masking as unsigned gives a defined low byte for negative numbers too. A stored 258 is 0x102
    // and counts as 2, maximized; 255 becomes -1, fails the range check below and gives the
    // default 0.
    const auto lowByte =
        static_cast<std::int8_t>(static_cast<std::uint8_t>(static_cast<unsigned>(stored) & 0xFFu));
    p.state = InRange(KeyOf(SettingId::BrowserState), lowByte, nullptr)
                  ? lowByte
                  : KeyOf(SettingId::BrowserState).defaultValue;
    return p;
}
// Moving the help window sends notifications that end in SaveHelpWindowPlacement. The flag makes
// that method return at once, otherwise half-applied bounds would overwrite the stored ones.
void Settings::ApplyHelpWindowPlacement(const ScreenRect& virtualScreen,
                                        const std::function<void(const HelpWindowPlacement&)>& apply) {
    // Clears the flag on every way out, also when apply throws; a flag left set would stop the
    // placement from being stored for the rest of the run.
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
    } guard(applyingHelpWindow);
    const HelpWindowPlacement placement = GetHelpWindowPlacement(virtualScreen);
    // Calling an empty std::function would throw, so a missing callback is skipped.
    if (apply) apply(placement);
}

void Settings::SaveHelpWindowPlacement(const HelpWindowPlacement& current) {
    // Returning before the state is written keeps the last normal or maximized state, so the
    // window does not come back minimized.
    if (applyingHelpWindow || current.state == HelpWindowMinimized) return;
    // Bounds of a maximized window are left out, so the file keeps the last normal ones next to
    // the maximized state.
    if (current.state == HelpWindowNormal) {
        SetInteger(SettingId::BrowserLeft, current.left);
        SetInteger(SettingId::BrowserTop, current.top);
        SetInteger(SettingId::BrowserWidth, current.width);
        SetInteger(SettingId::BrowserHeight, current.height);
    }
    SetInteger(SettingId::BrowserState, current.state);
}

// --- SIMPLE

int Settings::GetSimpleLength() const {
    return GetInteger(SettingId::SimpleLength);
}

void Settings::SetSimpleLength(int length) {
    SetInteger(SettingId::SimpleLength, length);
}

SimpleCharClasses Settings::GetSimpleCharClasses() const {
    SimpleCharClasses c;
    c.lower = GetBoolean(SettingId::SimpleLowCase);
    c.upper = GetBoolean(SettingId::SimpleUpCase);
    c.special = GetBoolean(SettingId::SimpleSpecSymbols);
    c.digits = GetBoolean(SettingId::SimpleDigits);
    return c;
}

// All four parameters are bool and digits comes before special, so swapped arguments compile
// without complaint and land under the wrong keys.
void Settings::SaveSimpleCharClasses(bool lower, bool upper, bool digits, bool special) {
    SetBoolean(SettingId::SimpleLowCase, lower);
    SetBoolean(SettingId::SimpleUpCase, upper);
    SetBoolean(SettingId::SimpleDigits, digits);
    SetBoolean(SettingId::SimpleSpecSymbols, special);
}

bool Settings::GetSimpleExclude() const {
    return GetBoolean(SettingId::SimpleExclude);
}

void Settings::SaveSimpleExclude(bool value) {
    SetBoolean(SettingId::SimpleExclude, value);
}

std::u16string Settings::GetSimpleExcludedChars() const {
    return GetText(SettingId::SimpleExclSymbols);
}

void Settings::SaveSimpleExcludedChars(std::u16string_view chars) {
    SetText(SettingId::SimpleExclSymbols, chars);
}

// --- PRONOUNCEABLE

int Settings::GetPronounceableLength() const {
    return GetInteger(SettingId::PronounceableLength);
}

void Settings::SetPronounceableLength(int length) {
    SetInteger(SettingId::PronounceableLength, length);
}

PronounceableCase Settings::GetCaseMode() const {
    // The table keeps the stored value within Lower … Mixed.
    return static_cast<PronounceableCase>(GetInteger(SettingId::PronounceableSymbCase));
}

void Settings::SaveCaseMode(PronounceableCase caseMode) {
    SetInteger(SettingId::PronounceableSymbCase, caseMode);
}

bool Settings::GetUseSubstitution() const {
    return GetBoolean(SettingId::PronounceableUseSubst);
}

void Settings::SaveUseSubstitution(bool value) {
    SetBoolean(SettingId::PronounceableUseSubst, value);
}

bool Settings::GetMultiSubstitution() const {
    return GetBoolean(SettingId::PronounceableMultiSubst);
}

void Settings::SaveMultiSubstitution(bool multi) {
    SetBoolean(SettingId::PronounceableMultiSubst, multi);
}

// --- PASSPHRASE

PassphraseOptions Settings::GetPassphraseOptions() const {
    PassphraseOptions options;
    options.words = GetInteger(SettingId::PassphraseWords);
    options.separator = GetText(SettingId::PassphraseSeparator);
    // Text is not checked by GetText, so a separator that is not acceptable is replaced here by
    // the table's default, a single blank. The stored text stays unchanged.
    if (!IsPassphraseSeparator(options.separator))
        options.separator = std::u16string(KeyOf(SettingId::PassphraseSeparator).defaultText);
    options.wordCase = GetInteger(SettingId::PassphraseCase);
    options.addDigit = GetBoolean(SettingId::PassphraseDigit);
    const std::string list = GetPassphraseList();
    // The list field has to name a built-in list, so the own list's marker is exchanged for the
    // interface language's list. To learn whether the own list is chosen, ask GetPassphraseList.
    options.list = list == OwnPassphraseList ? std::string(DefaultPassphraseListFor(GetLanguage())) : list;
    return options;
}

std::string Settings::GetPassphraseList() const {
    const std::u16string stored = GetText(SettingId::PassphraseList);
    std::string code = ToUtf8(stored);
    if (code == OwnPassphraseList) return code;
    // Returns the code as the table of lists spells it, not the stored text. A negative index
    // means the code is unknown.
    if (const int index = FindPassphraseList(code); index >= 0)
        return std::string(PassphraseLists[static_cast<std::size_t>(index)].code);
    // The fallback is not written back, so it changes along with GetLanguage until a list is
    // saved.
    return std::string(DefaultPassphraseListFor(GetLanguage()));
}

void Settings::SavePassphraseList(std::string_view list) {
    SetText(SettingId::PassphraseList, FromUtf8(list));
}

std::u16string Settings::GetPassphraseOwnList() const {
    return GetText(SettingId::PassphraseOwnList);
}

void Settings::SavePassphraseOwnList(std::u16string_view path) {
    SetText(SettingId::PassphraseOwnList, path);
}

void Settings::SetPassphraseWords(int words) {
    SetInteger(SettingId::PassphraseWords, words);
}

void Settings::SavePassphraseSeparator(std::u16string_view separator) {
    SetText(SettingId::PassphraseSeparator, separator);
}

void Settings::SavePassphraseCase(PassphraseCase wordCase) {
    SetInteger(SettingId::PassphraseCase, wordCase);
}

void Settings::SavePassphraseDigit(bool value) {
    SetBoolean(SettingId::PassphraseDigit, value);
}

// --- SITE and SITE RULES

std::u16string Settings::GetSiteHost() const {
    return GetText(SettingId::SiteHost);
}

void Settings::SaveSiteHost(std::u16string_view host) {
    SetText(SettingId::SiteHost, host);
}

int Settings::GetSiteLength() const {
    return GetInteger(SettingId::SiteLength);
}

void Settings::SaveSiteLength(int length) {
    // The table row has no check line, so SetInteger would store any number. The test here makes
    // an invalid length change nothing and raise nothing.
    if (length >= 0 && length <= MaxPasswordLength) SetInteger(SettingId::SiteLength, length);
}

// The file has no way to drop one key: an empty value stands for none.
std::optional<std::u16string> Settings::GetOwnSiteRules(std::u16string_view host) const {
    // The host itself serves as the key, so without a host there is nothing to look up. It is used
    // as passed in, with no change of case here.
    if (host.empty()) return std::nullopt;
    std::u16string rules = ReadString(SiteRulesSection, host, u"");
    if (rules.empty()) return std::nullopt;
    return rules;
}

void Settings::SaveOwnSiteRules(std::u16string_view host, std::u16string_view rules) {
    if (host.empty()) return;
    // Forgetting rules means writing an empty value, which GetOwnSiteRules reads as none. Without
    // this test, each host that never had rules would leave an empty key in the section.
    if (rules.empty() && !RawValue(SiteRulesSection, host)) return;
    WriteString(SiteRulesSection, host, rules);
}

// --- LIST

int Settings::GetListMethod() const {
    // The table sets no upper limit below INT_MAX, so the result may exceed the rows the method
    // box has; ListMethodRow fits it to the box.
    return GetInteger(SettingId::ListProfile);
}

void Settings::SaveListMethod(int selectedRow) {
    // A row of -1, as for a box with no selection, is stored as given and reads back as 0.
    SetInteger(SettingId::ListProfile, selectedRow);
}

int Settings::GetListCount() const {
    return GetInteger(SettingId::ListCount);
}

void Settings::SetListCount(int count) {
    SetInteger(SettingId::ListCount, count);
}

// With 5 rows, method 3 gives row 3, while method 7 or -1 gives row 4, the last one.
int Settings::ListMethodRow(int method, int rowCount) {
    if (method >= 0 && method < rowCount) return method;
    return rowCount > 0 ? rowCount - 1 : -1;
}

void Settings::SaveNumericFields(std::u16string_view simpleLength, std::u16string_view pronounceableLength,
                                 std::u16string_view listCount, std::u16string_view passphraseWords,
                                 std::u16string_view clipboardDelay) {
    // Each field is judged by itself, so an unusable text in one box does not keep the others from
    // being stored.
    SaveNumericField(SettingId::SimpleLength, simpleLength);
    SaveNumericField(SettingId::PronounceableLength, pronounceableLength);
    SaveNumericField(SettingId::ListCount, listCount);
    SaveNumericField(SettingId::PassphraseWords, passphraseWords);
    SaveNumericField(SettingId::MainClearClipboardDelay, clipboardDelay);
}

void Settings::SaveNumericField(SettingId id, std::u16string_view text) {
    const std::optional<int> value = ParseDecimalInt(text);
    // Testing against the same row that SetInteger checks means its consistency error cannot arise
    // from typed text. For the clipboard delay, "30" is stored, while "3" is below the minimum of
    // 5 and leaves the old value. Screen-bound keys would never pass, as no screen is given.
    if (value && InRange(KeyOf(id), *value, nullptr)) SetInteger(id, *value);
}

}  // namespace kw
