#pragma once

#include <string>

#include "settings/Settings.h"
#include "settings/SettingsProfiles.h"

namespace kw {

// What the Pattern page's profile box and its save and delete buttons do: which names are refused
// (messages 212-214), the questions before overwriting or deleting (215, 216), where the focus goes, and
// what reaches the profile box, the page and the settings. Holds no state of its own, so the window may
// make one per click.
class PatternProfileRules {
public:
    PatternProfileRules(Settings& settings, ProfileBox& box, PatternPageView& page)
        : settings_(settings), box_(box), page_(page) {}

    // At the first show: fills the box from the settings, selects the profile selected in the last run (or
    // the built-in one) and loads it into the page.
    void LoadProfiles();
    // The user picked a row: it becomes the selected one, remembered for the next start. Returns its
    // profile, null for a row that does not exist.
    const PatternProfile* SelectProfile(int row);
    // The save button: stores the page's options under the name typed into the profile box. The name is
    // saved trimmed of blanks at both ends, so "Work " finds the profile Work and asks before overwriting.
    void SaveProfile(const std::u16string& typedName, const PatternOptions& options);
    // The delete button: removes the profile named in the profile box (trimmed likewise).
    // Both buttons write the settings file at once when they change a profile.
    void DeleteProfile(const std::u16string& typedName);

private:
    void Stored(const std::u16string& selected);

    Settings& settings_;
    ProfileBox& box_;
    PatternPageView& page_;
};

}  // namespace kw
