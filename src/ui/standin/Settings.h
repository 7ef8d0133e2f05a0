/*
 * Declares a settings store with typed access to an INI document, and the profile record it reads
 * and writes. The store is tied to one path: it loads on construction and writes on destruction.
 * Copying is disabled, since each copy would write the same file at its end and the last one would
 * win.
 */
#pragma once
// Stand-in until the settings library lands on main: the same keys and defaults, a plain INI document.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kw {

// These defaults are not those of a stored profile: ReadProfile takes a missing Shuffle key as
// true, while a fresh record has shuffle off.
struct PatternProfile {
    std::u16string name;
    std::u16string pattern;
    bool shuffle = false;
    bool exclude = false;
    std::u16string exclSymbols;
};

struct ScreenRect {
    int left = 0, top = 0, width = 0, height = 0;
};

class Settings {
public:
    explicit Settings(std::u16string path);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Used only when the ExclSymbols key is absent; a key stored with an empty value stays empty.
    static std::u16string DefaultExcludedChars() { return u"!i0Oo1l|.,'`"; }
    static std::u16string DefaultProfileName() { return u"<...>"; }

    int GetLanguage();
    void SetLanguage(int langId);
    void SaveMainPosition(int left, int top);
    // width and height are the window's own size, needed to centre it; left and top are results.
    void GetMainPosition(const ScreenRect& screen, int width, int height, int& left, int& top);
    bool GetStayOnTop();
    void SetStayOnTop(bool value);
    bool GetClearClipboard();
    void SetClearClipboard(bool value);

    int GetSimpleLength();
    void SetSimpleLength(int length);
    void GetSimpleCharClasses(bool& lower, bool& upper, bool& special, bool& digits);
    void SaveSimpleCharClasses(bool lower, bool upper, bool digits, bool special);
    bool GetSimpleExclude();
    void SaveSimpleExclude(bool value);
    std::u16string GetSimpleExcludedChars();
    void SaveSimpleExcludedChars(std::u16string_view text);

    int GetPronounceableLength();
    void SetPronounceableLength(int length);
    int GetCaseMode();
    void SaveCaseMode(int mode);
    bool GetUseSubstitution();
    void SaveUseSubstitution(bool value);
    bool GetMultiSubstitution();
    void SaveMultiSubstitution(bool value);

    int GetListMethod();
    void SaveListMethod(int index);
    int GetListCount();
    void SetListCount(int count);

    // Profile sections PATTERN1...; index counts from 0. False when the section does not exist; a dropped
    // section (blank or repeated name) gives true with no profile.
    bool ReadProfile(int index, std::unique_ptr<PatternProfile>& profile);
    // number counts from 1, unlike the index of ReadProfile: number 1 and index 0 are the same
    // section.
    void WriteProfile(const PatternProfile& profile, int number);
    void SaveProfiles(const std::vector<const PatternProfile*>& userProfiles);
    // Needed before reading the profiles again from the start, or the names already seen would be
    // dropped as repeats.
    void ClearLoadedProfileNames() { loadedNames_.clear(); }

private:
    using Section = std::pair<std::u16string, std::vector<std::pair<std::u16string, std::u16string>>>;
    Section* Find(std::u16string_view section);
    // Null when the section or key is missing; the pointer is good until the document changes.
    const std::u16string* Value(std::u16string_view section, std::u16string_view key);
    int ReadInt(std::u16string_view section, std::u16string_view key, int def);
    bool ReadBool(std::u16string_view section, std::u16string_view key, bool def);
    std::u16string ReadString(std::u16string_view section, std::u16string_view key, std::u16string_view def);
    void Write(std::u16string_view section, std::u16string_view key, std::u16string value);
    void WriteInt(std::u16string_view section, std::u16string_view key, long long value);
    void EraseSection(std::u16string_view section);

    std::u16string path_;
    // A vector of pairs keeps the order of the file and also permits repeated names; lookups take
    // the first.
    std::vector<Section> sections_;
    std::vector<std::u16string> loadedNames_;
};

}  // namespace kw
