#include "settings/PatternProfileRules.h"

#include <memory>
#include <utility>

#include "support/MessageIds.h"
#include "support/MessageText.h"
#include "support/StringHelpers.h"

namespace kw {

void PatternProfileRules::LoadProfiles() {
    settings_.LoadProfiles(box_);
    // The profile selected in the last run, when it is still there; otherwise the built-in one.
    const std::u16string selected = settings_.GetSelectedProfile();
    const int row = selected.empty() ? -1 : box_.FindExact(selected);
    if (row >= 1) box_.SetItemIndex(row);
    page_.ProfileRowsChanged(box_);
    page_.LoadProfile(*box_.Profile(row >= 1 ? row : 0));
}

const PatternProfile* PatternProfileRules::SelectProfile(int row) {
    box_.SetItemIndex(row);
    const PatternProfile* profile = box_.Profile(row);
    if (profile) settings_.SaveSelectedProfile(row >= 1 ? profile->name : std::u16string());
    return profile;
}

void PatternProfileRules::SaveProfile(const std::u16string& typedName, const PatternOptions& options) {
    if (IsBlankProfileName(typedName)) {
        page_.ShowWarning(Text(TextId::ProfileNameEmpty));
        page_.FocusProfileBox();
        return;
    }
    // Outer blanks would not survive the next start's trimming, and "Work " beside "Work" would then
    // silently drop one of them.
    const std::u16string name = TrimProfileName(typedName);
    if (name == DefaultProfileName) {
        page_.ShowWarning(Text(TextId::DefaultProfileNotSaved));
        page_.FocusProfileBox();
        return;
    }
    if (const int row = box_.FindExact(name); row >= 1) {
        if (!page_.AskConfirmation(FormatText(Text(TextId::OverwriteProfileQuestion), {name}))) {
            page_.FocusProfileBox();
            return;
        }
        PatternProfile* profile = box_.Profile(row);
        profile->pattern = options.pattern;
        profile->shuffle = options.shuffle;
        profile->exclude = options.exclude;
        profile->exclSymbols = options.exclSymbols;
        settings_.WriteProfile(profile, row);
        Stored(name);
        return;
    }
    auto profile = std::make_unique<PatternProfile>();
    profile->name = name;
    profile->pattern = options.pattern;
    profile->shuffle = options.shuffle;
    profile->exclude = options.exclude;
    profile->exclSymbols = options.exclSymbols;
    // The built-in profile stays out of the sorting.
    auto builtIn = box_.Take(0);
    box_.Add(std::move(profile));
    box_.Insert(0, std::move(builtIn));
    settings_.SaveProfiles(box_);
    page_.ProfileRowsChanged(box_);
    Stored(name);
}

void PatternProfileRules::DeleteProfile(const std::u16string& typedName) {
    // Trimmed as when saving, so the name finds the profile it was saved as.
    const std::u16string name = TrimProfileName(typedName);
    if (name == DefaultProfileName) {
        page_.ShowWarning(Text(TextId::DefaultProfileNotDeleted));
        return;
    }
    const int row = box_.FindExact(name);
    if (row < 1 || !page_.AskConfirmation(FormatText(Text(TextId::DeleteProfileQuestion), {name}))) return;
    box_.Delete(row);
    settings_.SaveProfiles(box_);
    Stored(u"");
    box_.SetItemIndex(0);
    page_.ProfileRowsChanged(box_);
    if (const PatternProfile* shown = box_.Profile(0)) page_.LoadProfile(*shown);
}

// A profile the user saved or deleted explicitly is on disk at once: a crash or a power cut later in the
// run must not take it away. Everything else waits for the write at exit.
void PatternProfileRules::Stored(const std::u16string& selected) {
    settings_.SaveSelectedProfile(selected);
    settings_.WriteFileNow();
}

}  // namespace kw
