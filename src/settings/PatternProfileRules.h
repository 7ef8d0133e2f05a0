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

    // At the first show: fills the box from the settings, selects the built-in profile and loads it into
    // the page.
    void LoadProfiles();
    // The save button: stores the page's options under the name typed into the profile box. The name is
    // saved trimmed of blanks at both ends, so "Work " finds the profile Work and asks before overwriting.
    void SaveProfile(const std::u16string& typedName, const PatternOptions& options);
    // The delete button: removes the profile named in the profile box (trimmed likewise).
    void DeleteProfile(const std::u16string& typedName);

private:
    Settings& settings_;
    ProfileBox& box_;
    PatternPageView& page_;
};

}  // namespace kw
