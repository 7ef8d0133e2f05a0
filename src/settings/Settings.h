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
#include "settings/SettingsProfiles.h"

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

// What the main window puts into its own controls at start-up, after the language step.
struct MainSettings {
    WindowPosition position;
    bool stayOnTop = true;
    bool clearClipboard = false;
};

// What ApplySimpleSettings puts into the Simple page.
struct SimpleSettings {
    int length = 8;
    SimpleCharClasses classes;
    bool exclude = false;
    std::u16string excludedChars;
};

// What ApplyPronounceableSettings puts into the Pronounceable page.
struct PronounceableSettings {
    int length = 8;
    int caseMode = 0;  // 0 lower, 1 upper, 2 mixed
    bool useSubstitution = false;
    bool multiSubstitution = false;
};

// What ApplyListSettings puts into the List page.
struct ListSettings {
    int method = 0;  // the stored row; see ListMethodRow
    int count = 25;
};

// A decimal integer typed into a number box: optional sign and digits, within 32 bits; nothing else.
std::optional<int> ParseDecimalInt(std::u16string_view text);

// The program's persisted configuration in one UTF-16LE INI file. Reads never fail: an absent key, an
// unparsable number or an out-of-range value gives the key's default. Every change goes to the in-memory
// document at once; the file is written only by the destructor.
//
// The windows stay on their side: Get operations return values (or small structs) to put into controls,
// Set and Save operations take the values the controls hold.
class Settings : public TMyIniFile {
public:
    explicit Settings(std::filesystem::path file);
    // Writes the file. A failure is ignored and never leaves a damaged file: the old one stays as it was.
    ~Settings() override;

    // The settings file of an executable: its full path with the extension replaced by ".ini".
    static std::filesystem::path IniPathFor(const std::filesystem::path& executable);

    // The default exclusion set, "!i0Oo1l|.,'`".
    static std::u16string DefaultExcludedChars();

    // --- MAIN
    // The stored language when it is 0 or more, else the user's interface language mapped to a shipped language
    // (an unmapped id is returned as it is).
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
    // Position, stay-on-top and clipboard option together, for applying the MAIN section.
    MainSettings GetMainSettings(const ScreenRect& virtualScreen, WindowSize mainWindow) const;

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
    void SetSimpleLength(int length);  // 1 … 1024
    SimpleCharClasses GetSimpleCharClasses() const;
    void SaveSimpleCharClasses(bool lower, bool upper, bool digits, bool special);
    bool GetSimpleExclude() const;
    void SaveSimpleExclude(bool value);
    std::u16string GetSimpleExcludedChars() const;
    void SaveSimpleExcludedChars(std::u16string_view chars);
    SimpleSettings GetSimpleSettings() const;

    // --- PRONOUNCEABLE
    int GetPronounceableLength() const;
    void SetPronounceableLength(int length);  // 1 … 1024
    int GetCaseMode() const;
    void SaveCaseMode(int caseMode);
    bool GetUseSubstitution() const;
    void SaveUseSubstitution(bool value);
    bool GetMultiSubstitution() const;
    void SaveMultiSubstitution(bool multi);
    PronounceableSettings GetPronounceableSettings() const;

    // --- LIST
    int GetListMethod() const;
    void SaveListMethod(int selectedRow);
    int GetListCount() const;
    void SetListCount(int count);  // 0 or more
    ListSettings GetListSettings() const;
    // The row of the method box to select for a stored method: the method itself when the box has that
    // row, else the last row, or -1 for an empty box.
    static int ListMethodRow(int method, int rowCount);

    // On closing the main window: stores each box text that holds a valid value; others change nothing.
    void SaveNumericFields(std::u16string_view simpleLength, std::u16string_view pronounceableLength,
                           std::u16string_view listCount);

    // --- PATTERN1, PATTERN2, … (pattern profiles)
    // Reads section PATTERN<index + 1>. False when it does not exist; otherwise true, with profile null
    // when the name is blank or was already met by the running LoadProfiles.
    bool ReadProfile(int index, std::unique_ptr<PatternProfile>& profile);
    // Fills the box from the file, the built-in default profile first and selected and loaded into the
    // page, then rewrites the profile sections renumbered in row order.
    void LoadProfiles(ProfileBox& box, PatternPageView& page);
    // Erases PATTERN1, PATTERN2, … up to the first missing number.
    void EraseProfileSections();
    // Replaces section PATTERN<number> by the profile's five keys.
    void WriteProfile(const PatternProfile* profile, int number);
    // Stores rows 1 … Count() - 1 of the box as PATTERN1 … anew.
    void SaveProfiles(const ProfileBox& box);
    // The built-in default profile of the last LoadProfiles (owned by its box), or null.
    const PatternProfile* DefaultProfile() const { return defaultProfile; }

    // The save button: stores the page's options under the name typed into the profile box.
    void SavePatternProfile(ProfileBox& box, PatternPageView& page, const std::u16string& name,
                            const PatternOptions& options);
    // The delete button: removes the profile named in the profile box.
    void DeletePatternProfile(ProfileBox& box, PatternPageView& page, const std::u16string& name);

    // The built-in default profile: empty pattern, shuffle on, exclusion off, the default exclusion set.
    static std::unique_ptr<PatternProfile> MakeDefaultProfile();

private:
    bool applyingHelpWindow = false;
    PatternProfile* defaultProfile = nullptr;
    std::set<std::u16string> loadedProfileNames;
};

}  // namespace kw
