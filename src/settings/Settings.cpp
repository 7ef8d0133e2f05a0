#include "settings/Settings.h"

#include <cstdint>

#include "localization/LanguageTables.h"
#include "support/Defaults.h"
#include "support/Error.h"
#include "support/UiLanguage.h"

namespace kw {

namespace {

constexpr std::u16string_view kMain = u"MAIN";
constexpr std::u16string_view kBrowser = u"BROWSER";
constexpr std::u16string_view kSimple = u"SIMPLE";
constexpr std::u16string_view kPronounceable = u"PRONOUNCEABLE";
constexpr std::u16string_view kList = u"LIST";

constexpr std::u16string_view kLanguage = u"Language";
constexpr std::u16string_view kLeft = u"Left";
constexpr std::u16string_view kTop = u"Top";
constexpr std::u16string_view kWidth = u"Width";
constexpr std::u16string_view kHeight = u"Height";
constexpr std::u16string_view kState = u"State";
constexpr std::u16string_view kStayOnTop = u"StayOnTop";
constexpr std::u16string_view kClearClipboard = u"ClearClipboard";
constexpr std::u16string_view kLength = u"Lenght";  // spelled so in the file
constexpr std::u16string_view kLowCase = u"LowCase";
constexpr std::u16string_view kUpCase = u"UpCase";
constexpr std::u16string_view kDigits = u"Digits";
constexpr std::u16string_view kSpecSymbols = u"SpecSymbols";
constexpr std::u16string_view kExclude = u"Exclude";
constexpr std::u16string_view kExclSymbols = u"ExclSymbols";
constexpr std::u16string_view kSymbCase = u"SymbCase";
constexpr std::u16string_view kUseSubst = u"UseSubst";
constexpr std::u16string_view kMultiSubst = u"MultiSubst";
constexpr std::u16string_view kProfile = u"Profile";
constexpr std::u16string_view kCount = u"Count";

constexpr int kMinLength = 1;
constexpr int kMaxLength = 1024;  // MaxPasswordLength
constexpr int kDefaultLength = 8;
constexpr int kDefaultCount = 25;
constexpr int kDefaultHelpWidth = 615;
constexpr int kDefaultHelpHeight = 460;

bool IsLength(int value) {
    return value >= kMinLength && value <= kMaxLength;
}

// Centre of the virtual screen along one axis; the division truncates toward zero.
int Centred(int screenStart, int screenExtent, int windowExtent) {
    return (screenExtent - windowExtent) / 2 + screenStart;
}

}  // namespace

std::optional<int> ParseDecimalInt(std::u16string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    if (i == text.size()) return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
        value = value * 10 + (text[i] - u'0');
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) return std::nullopt;
    return static_cast<int>(value);
}

Settings::Settings(std::filesystem::path file) : TMyIniFile(std::move(file)) {}

Settings::~Settings() {
    try {
        UpdateFile();
    } catch (...) {
        // The settings of this run are lost; the previous file is untouched and the program ends normally.
    }
    defaultProfile = nullptr;
}

std::filesystem::path Settings::IniPathFor(const std::filesystem::path& executable) {
    std::filesystem::path ini = executable;
    ini.replace_extension(".ini");
    return ini;
}

std::u16string Settings::DefaultExcludedChars() {
    return std::u16string(DefaultExcludedSymbols);
}

// --- MAIN

int Settings::GetLanguage() const {
    const int stored = ReadInteger(kMain, kLanguage, -1);
    if (stored >= 0) return stored;
    return MapUiLanguage(UserDefaultUILanguage());
}

void Settings::SetLanguage(int langId) {
    WriteInteger(kMain, kLanguage, langId);
}

void Settings::SaveMainPosition(int left, int top) {
    WriteInteger(kMain, kLeft, left);
    WriteInteger(kMain, kTop, top);
}

WindowPosition Settings::GetMainPosition(const ScreenRect& virtualScreen, WindowSize mainWindow) const {
    WindowPosition p{ReadInteger(kMain, kLeft, -1), ReadInteger(kMain, kTop, -1)};
    if (p.left < 0 || p.left > virtualScreen.width)
        p.left = Centred(virtualScreen.left, virtualScreen.width, mainWindow.width);
    if (p.top < 0 || p.top > virtualScreen.height)
        p.top = Centred(virtualScreen.top, virtualScreen.height, mainWindow.height);
    return p;
}

bool Settings::GetStayOnTop() const {
    return ReadBool(kMain, kStayOnTop, true);
}

void Settings::SetStayOnTop(bool value) {
    WriteBool(kMain, kStayOnTop, value);
}

bool Settings::GetClearClipboard() const {
    return ReadBool(kMain, kClearClipboard, false);
}

void Settings::SetClearClipboard(bool value) {
    WriteBool(kMain, kClearClipboard, value);
}

MainSettings Settings::GetMainSettings(const ScreenRect& virtualScreen, WindowSize mainWindow) const {
    return {GetMainPosition(virtualScreen, mainWindow), GetStayOnTop(), GetClearClipboard()};
}

// --- BROWSER

HelpWindowPlacement Settings::GetHelpWindowPlacement(const ScreenRect& virtualScreen) const {
    HelpWindowPlacement p;
    p.left = ReadInteger(kBrowser, kLeft, -1);
    p.top = ReadInteger(kBrowser, kTop, -1);
    p.width = ReadInteger(kBrowser, kWidth, -1);
    p.height = ReadInteger(kBrowser, kHeight, -1);
    const int state = ReadInteger(kBrowser, kState, 0);
    if (p.width < 0 || p.width > virtualScreen.width) p.width = kDefaultHelpWidth;
    if (p.height < 0 || p.height > virtualScreen.height) p.height = kDefaultHelpHeight;
    if (p.left < 0 || p.left > virtualScreen.width)
        p.left = Centred(virtualScreen.left, virtualScreen.width, p.width);
    if (p.top < 0 || p.top > virtualScreen.height)
        p.top = Centred(virtualScreen.top, virtualScreen.height, p.height);
    // The state counts by its low byte, taken as signed.
    const auto lowByte =
        static_cast<std::int8_t>(static_cast<std::uint8_t>(static_cast<unsigned>(state) & 0xFFu));
    p.state = (lowByte < HelpWindowNormal || lowByte > HelpWindowMaximized) ? HelpWindowNormal : lowByte;
    return p;
}

void Settings::ApplyHelpWindowPlacement(const ScreenRect& virtualScreen,
                                        const std::function<void(const HelpWindowPlacement&)>& apply) {
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
    } guard(applyingHelpWindow);
    const HelpWindowPlacement placement = GetHelpWindowPlacement(virtualScreen);
    if (apply) apply(placement);
}

void Settings::SaveHelpWindowPlacement(const HelpWindowPlacement& current) {
    if (applyingHelpWindow || current.state == HelpWindowMinimized) return;
    if (current.state == HelpWindowNormal) {
        WriteInteger(kBrowser, kLeft, current.left);
        WriteInteger(kBrowser, kTop, current.top);
        WriteInteger(kBrowser, kWidth, current.width);
        WriteInteger(kBrowser, kHeight, current.height);
    }
    WriteInteger(kBrowser, kState, current.state);
}

// --- SIMPLE

int Settings::GetSimpleLength() const {
    const int value = ReadInteger(kSimple, kLength, -1);
    return IsLength(value) ? value : kDefaultLength;
}

void Settings::SetSimpleLength(int length) {
    Check(IsLength(length), "Settings", 229);
    WriteInteger(kSimple, kLength, length);
}

SimpleCharClasses Settings::GetSimpleCharClasses() const {
    SimpleCharClasses c;
    c.lower = ReadBool(kSimple, kLowCase, true);
    c.upper = ReadBool(kSimple, kUpCase, true);
    c.special = ReadBool(kSimple, kSpecSymbols, true);
    c.digits = ReadBool(kSimple, kDigits, true);
    return c;
}

void Settings::SaveSimpleCharClasses(bool lower, bool upper, bool digits, bool special) {
    WriteBool(kSimple, kLowCase, lower);
    WriteBool(kSimple, kUpCase, upper);
    WriteBool(kSimple, kDigits, digits);
    WriteBool(kSimple, kSpecSymbols, special);
}

bool Settings::GetSimpleExclude() const {
    return ReadBool(kSimple, kExclude, false);
}

void Settings::SaveSimpleExclude(bool value) {
    WriteBool(kSimple, kExclude, value);
}

std::u16string Settings::GetSimpleExcludedChars() const {
    return ReadString(kSimple, kExclSymbols, DefaultExcludedChars());
}

void Settings::SaveSimpleExcludedChars(std::u16string_view chars) {
    WriteString(kSimple, kExclSymbols, chars);
}

SimpleSettings Settings::GetSimpleSettings() const {
    return {GetSimpleLength(), GetSimpleCharClasses(), GetSimpleExclude(), GetSimpleExcludedChars()};
}

// --- PRONOUNCEABLE

int Settings::GetPronounceableLength() const {
    const int value = ReadInteger(kPronounceable, kLength, -1);
    return IsLength(value) ? value : kDefaultLength;
}

void Settings::SetPronounceableLength(int length) {
    Check(IsLength(length), "Settings", 236);
    WriteInteger(kPronounceable, kLength, length);
}

int Settings::GetCaseMode() const {
    const int value = ReadInteger(kPronounceable, kSymbCase, 0);
    return (value < 0 || value > 2) ? 0 : value;
}

void Settings::SaveCaseMode(int caseMode) {
    WriteInteger(kPronounceable, kSymbCase, caseMode);
}

bool Settings::GetUseSubstitution() const {
    return ReadBool(kPronounceable, kUseSubst, false);
}

void Settings::SaveUseSubstitution(bool value) {
    WriteBool(kPronounceable, kUseSubst, value);
}

bool Settings::GetMultiSubstitution() const {
    return ReadBool(kPronounceable, kMultiSubst, false);
}

void Settings::SaveMultiSubstitution(bool multi) {
    WriteBool(kPronounceable, kMultiSubst, multi);
}

PronounceableSettings Settings::GetPronounceableSettings() const {
    PronounceableSettings s{GetPronounceableLength(), GetCaseMode(), GetUseSubstitution(),
                            GetMultiSubstitution()};
    // Every case mode has its option button.
    Check(s.caseMode >= 0 && s.caseMode <= 2, "Settings", 461);
    return s;
}

// --- LIST

int Settings::GetListMethod() const {
    const int value = ReadInteger(kList, kProfile, -1);
    return value < 0 ? 0 : value;
}

void Settings::SaveListMethod(int selectedRow) {
    WriteInteger(kList, kProfile, selectedRow);
}

int Settings::GetListCount() const {
    const int value = ReadInteger(kList, kCount, -1);
    return value < 0 ? kDefaultCount : value;
}

void Settings::SetListCount(int count) {
    Check(count >= 0, "Settings", 584);
    WriteInteger(kList, kCount, count);
}

ListSettings Settings::GetListSettings() const {
    return {GetListMethod(), GetListCount()};
}

int Settings::ListMethodRow(int method, int rowCount) {
    if (method >= 0 && method < rowCount) return method;
    return rowCount > 0 ? rowCount - 1 : -1;
}

void Settings::SaveNumericFields(std::u16string_view simpleLength, std::u16string_view pronounceableLength,
                                 std::u16string_view listCount) {
    const int simple = ParseDecimalInt(simpleLength).value_or(-1);
    if (IsLength(simple)) SetSimpleLength(simple);
    const int pronounceable = ParseDecimalInt(pronounceableLength).value_or(-1);
    if (IsLength(pronounceable)) SetPronounceableLength(pronounceable);
    const int count = ParseDecimalInt(listCount).value_or(-1);
    if (count >= 0) SetListCount(count);
}

}  // namespace kw
