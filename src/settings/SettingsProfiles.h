#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

// A named set of the Pattern page's options. A new profile has empty texts and both flags off.
struct PatternProfile {
    std::u16string name;
    std::u16string pattern;
    bool shuffle = false;
    bool exclude = false;
    std::u16string exclSymbols;
};

// The Pattern page's current options, as saved into a profile.
struct PatternOptions {
    std::u16string pattern;
    bool shuffle = false;
    bool exclude = false;
    std::u16string exclSymbols;
};

// The name of the built-in default profile, always row 0 of the profile box.
inline constexpr std::u16string_view DefaultProfileName = u"<...>";

// A name is blank when it holds nothing but characters up to U+0020 (what the INI store trims).
bool IsBlankProfileName(std::u16string_view name);
// The name without those characters at either end, as a profile is saved under it.
std::u16string TrimProfileName(std::u16string_view name);

// The rows of the Pattern page's profile box, each showing its profile's name and owning the profile.
// Add sorts a profile in among all current rows; Insert places it at a given row. That is why the
// built-in profile is taken out of row 0 before a profile is added and put back afterwards.
class ProfileBox {
public:
    // Sorting order of the rows: negative, zero or positive like a three-way comparison.
    using Compare = std::function<int(std::u16string_view, std::u16string_view)>;

    // The default order ignores ASCII letter case and breaks ties by code units; the window may pass a
    // locale-aware case-insensitive comparison instead.
    explicit ProfileBox(Compare compare = {});

    int Count() const { return static_cast<int>(rows_.size()); }
    // The name a row shows; empty for a row that does not exist.
    const std::u16string& Text(int row) const;
    // The profile of a row; null for a row that does not exist.
    PatternProfile* Profile(int row) const;

    // The selected row, -1 for none (the box then shows whatever text was typed into it). Selecting a
    // row that does not exist selects none.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int row);

    // Sorts the profile in (after rows that compare equal) and returns its row; a null profile is not
    // added (-1). Clears the selection.
    int Add(std::unique_ptr<PatternProfile> profile);
    // The same as adding each profile in turn, in one step.
    void AddAll(std::vector<std::unique_ptr<PatternProfile>> profiles);
    // Puts the profile at the row (0 … Count()). Clears the selection.
    void Insert(int row, std::unique_ptr<PatternProfile> profile);
    // Removes a row and hands its profile over (null when the row does not exist). Clears the selection.
    std::unique_ptr<PatternProfile> Take(int row);
    // Removes a row and frees its profile. Clears the selection.
    void Delete(int row);
    void Clear();

    // The first row from 1 on whose name equals name exactly (letter case counts), or -1.
    int FindExact(std::u16string_view name) const;

    // The default order of the rows.
    static int CompareNames(std::u16string_view a, std::u16string_view b);

private:
    bool Exists(int row) const { return row >= 0 && row < Count(); }
    bool Less(const std::unique_ptr<PatternProfile>& a, const std::unique_ptr<PatternProfile>& b) const;

    Compare compare_;
    std::vector<std::unique_ptr<PatternProfile>> rows_;
    int itemIndex_ = -1;
};

// What the profile rules need from the Pattern page; the main window implements it.
class PatternPageView {
public:
    virtual ~PatternPageView() = default;
    // A warning box owned by the main window (warning icon, OK, caption text 5000).
    virtual void ShowWarning(const std::u16string& text) = 0;
    // An OK/Cancel question owned by the main window (question icon, caption text 909); true on OK.
    virtual bool AskConfirmation(const std::u16string& text) = 0;
    virtual void FocusProfileBox() = 0;
    // The rows of the profile box changed: show them again and select ItemIndex(); with -1 the box keeps
    // the text it shows.
    virtual void ProfileRowsChanged(const ProfileBox& box) = 0;
    // A row was selected: put its profile into the page's controls.
    virtual void LoadProfile(const PatternProfile& profile) = 0;
};

}  // namespace kw
