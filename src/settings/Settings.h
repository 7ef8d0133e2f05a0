#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "settings/MyIniFile.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsProfiles.h"
#include "support/PronounceableCase.h"
#include "support/StringHelpers.h"

namespace kw {

// A rectangle in screen coordinates; the virtual screen is the one that covers all monitors.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct WindowSize {
    int width = 0;
    int height = 0;
};

struct WindowPosition {
    int left = 0;
    int top = 0;
};

// Help window states as stored under BROWSER/State.
inline constexpr int HelpWindowNormal = 0;
inline constexpr int HelpWindowMinimized = 1;
inline constexpr int HelpWindowMaximized = 2;

struct HelpWindowPlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int state = HelpWindowNormal;
};

struct SimpleCharClasses {
    bool lower = true;
    bool upper = true;
    bool digits = true;
    bool special = true;
};

// ParseDecimalInt (support/StringHelpers.h) reads the decimal integers typed into number boxes.

// The program's persisted configuration in one INI file (written as UTF-16LE). Reads never fail: an absent
// key, an unparsable number or an out-of-range value gives the key's default (see SettingsTable). Every
// change goes to the in-memory document at once; the file is written only by the destructor. Values are
// stored in the reversible escaping of TMyIniFile from the start, whatever form the file was read in.
//
// The windows stay on their side: Get operations return values (or small structs) to put into controls,
// Set and Save operations take the values the controls hold. The Pattern page's rules live in
// PatternProfileRules.
class Settings : public TMyIniFile {
public:
    // Never raises: a file that exists but cannot be read gives the defaults and a failed LoadResult().
    explicit Settings(std::filesystem::path file);
    // Writes the file. A failure is ignored and never leaves a damaged file: the old one stays as it was.
    // A file that could not be read is left alone.
    ~Settings() override;

    // Writes the file now, as the destructor does (atomically; a file that could not be read is left
    // alone); false when it was not written. For changes that must survive a crash of the process.
    bool WriteFileNow() noexcept;

    // The file exists but could not be read: the run uses the defaults and nothing will be saved.
    bool CannotSave() const { return !LoadResult().ok(); }

    // The settings file of an executable: its full path with the extension replaced by ".ini".
    static std::filesystem::path IniPathFor(const std::filesystem::path& executable);

    // The default exclusion set, "!i0Oo1l|.,'`".
    static std::u16string DefaultExcludedChars();

    // --- MAIN
    // The stored language when it is 0 or more, else the user's interface language mapped to a shipped
    // language (an unmapped id is returned as it is).
    int GetLanguage() const;
    void SetLanguage(int langId);
    void SaveMainPosition(int left, int top);
    // The stored position; a coordinate that is negative or beyond the virtual screen's width (height)
    // centres the window on the virtual screen instead.
    WindowPosition GetMainPosition(const ScreenRect& virtualScreen, WindowSize mainWindow) const;
    bool GetStayOnTop() const;
    void SetStayOnTop(bool value);
    bool GetClearClipboard() const;
    void SetClearClipboard(bool value);
    // The name of the Pattern page's selected profile; empty for the built-in one.
    std::u16string GetSelectedProfile() const;
    void SaveSelectedProfile(std::u16string_view name);
    bool GetClearClipboardAfterCopy() const;
    void SetClearClipboardAfterCopy(bool value);
    bool GetKeepOutOfClipboardHistory() const;
    void SetKeepOutOfClipboardHistory(bool value);
    int GetClearClipboardDelay() const;  // seconds, MinClipboardDelay … MaxClipboardDelay
    void SetClearClipboardDelay(int seconds);

    // --- BROWSER (the help window)
    HelpWindowPlacement GetHelpWindowPlacement(const ScreenRect& virtualScreen) const;
    // Runs apply with the stored placement; the help window sets its left, top, width, height and then its
    // state in it. Move and size notifications that arrive meanwhile are not stored.
    void ApplyHelpWindowPlacement(const ScreenRect& virtualScreen,
                                  const std::function<void(const HelpWindowPlacement&)>& apply);
    // Stores the help window's current placement from its move and size notifications: nothing while it is
    // minimized or being applied; the bounds only in the normal state; then the state.
    void SaveHelpWindowPlacement(const HelpWindowPlacement& current);
    bool ApplyingHelpWindow() const { return applyingHelpWindow; }

    // --- SIMPLE
    int GetSimpleLength() const;
    void SetSimpleLength(int length);  // 1 … MaxPasswordLength
    SimpleCharClasses GetSimpleCharClasses() const;
    void SaveSimpleCharClasses(bool lower, bool upper, bool digits, bool special);
    bool GetSimpleExclude() const;
    void SaveSimpleExclude(bool value);
    std::u16string GetSimpleExcludedChars() const;
    void SaveSimpleExcludedChars(std::u16string_view chars);

    // --- PRONOUNCEABLE
    int GetPronounceableLength() const;
    void SetPronounceableLength(int length);  // 1 … MaxPasswordLength
    PronounceableCase GetCaseMode() const;
    void SaveCaseMode(PronounceableCase caseMode);
    bool GetUseSubstitution() const;
    void SaveUseSubstitution(bool value);
    bool GetMultiSubstitution() const;
    void SaveMultiSubstitution(bool multi);

    // --- PASSPHRASE (absent in files of earlier versions: the defaults)
    static constexpr std::string_view OwnPassphraseList = "own";
    // Words, separator, case, digit and the built-in list to use: the chosen one, or the interface
    // language's when the own list is chosen (the window loads that and puts it in ownList).
    PassphraseOptions GetPassphraseOptions() const;
    void SetPassphraseWords(int words);  // MinPassphraseWords … MaxPassphraseWords
    void SavePassphraseSeparator(std::u16string_view separator);
    void SavePassphraseCase(PassphraseCase wordCase);
    void SavePassphraseDigit(bool value);
    // The chosen list: a built-in list's code (support/PassphraseLists.h), or OwnPassphraseList. Absent
    // or unknown: the list of the interface language (GetLanguage), where it may be a default.
    std::string GetPassphraseList() const;
    void SavePassphraseList(std::string_view list);
    // The path of the user's own list; empty when none was ever chosen.
    std::u16string GetPassphraseOwnList() const;
    void SavePassphraseOwnList(std::u16string_view path);

    // --- SITE and SITE RULES
    std::u16string GetSiteHost() const;
    void SaveSiteHost(std::u16string_view host);
    int GetSiteLength() const;  // 0: the rules' preferred length
    void SaveSiteLength(int length);
    // The user's own rules for a host; none when the host has none.
    std::optional<std::u16string> GetOwnSiteRules(std::u16string_view host) const;
    // Empty rules forget the host's own rules.
    void SaveOwnSiteRules(std::u16string_view host, std::u16string_view rules);

    // --- LIST
    int GetListMethod() const;
    void SaveListMethod(int selectedRow);
    int GetListCount() const;
    void SetListCount(int count);  // 0 or more
    // The row of the method box to select for a stored method: the method itself when the box has that
    // row, else the last row, or -1 for an empty box.
    static int ListMethodRow(int method, int rowCount);

    // On closing the main window: stores a box's text when it holds a value the key accepts; any other
    // text changes nothing.
    void SaveNumericField(SettingId id, std::u16string_view text);
    // The same for every box that holds a number.
    void SaveNumericFields(std::u16string_view simpleLength, std::u16string_view pronounceableLength,
                           std::u16string_view listCount, std::u16string_view passphraseWords = {},
                           std::u16string_view clipboardDelay = {});

    // --- PATTERN1, PATTERN2, … (pattern profiles)
    // Reads section PATTERN<index + 1>. False when it does not exist; otherwise true, with profile null
    // when the name is blank or was already met by the running LoadProfiles.
    bool ReadProfile(int index, std::unique_ptr<PatternProfile>& profile);
    // Fills the box from the file, sorted, with the built-in default profile first and selected, then
    // rewrites the profile sections renumbered in row order. PatternProfileRules::LoadProfiles also shows
    // the rows and the selected profile in the page.
    void LoadProfiles(ProfileBox& box);
    // Erases PATTERN1, PATTERN2, … up to the first missing number.
    void EraseProfileSections();
    // Replaces section PATTERN<number> by the profile's five keys.
    void WriteProfile(const PatternProfile* profile, int number);
    // Stores rows 1 … Count() - 1 of the box as PATTERN1 … anew.
    void SaveProfiles(const ProfileBox& box);
    // The built-in default profile of the last LoadProfiles (owned by its box), or null.
    const PatternProfile* DefaultProfile() const { return defaultProfile; }

    // The built-in default profile: empty pattern, shuffle on, exclusion off, the default exclusion set.
    static std::unique_ptr<PatternProfile> MakeDefaultProfile();

private:
    // The key's stored integer when it parses and lies in its valid range, else nothing.
    std::optional<int> ReadValid(SettingId id, const ScreenRect* screen = nullptr) const;
    std::optional<int> ReadNumber(SettingId id) const;
    int GetInteger(SettingId id) const;
    void SetInteger(SettingId id, int value);
    bool GetBoolean(SettingId id, std::u16string_view section = {}) const;
    void SetBoolean(SettingId id, bool value, std::u16string_view section = {});
    std::u16string GetText(SettingId id, std::u16string_view section = {}) const;
    void SetText(SettingId id, std::u16string_view value, std::u16string_view section = {});

    bool applyingHelpWindow = false;
    PatternProfile* defaultProfile = nullptr;
    std::set<std::u16string> loadedProfileNames;
};

}  // namespace kw
