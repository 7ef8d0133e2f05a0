#include "settings/SettingsProfiles.h"

#include <algorithm>
#include <iterator>

#include "settings/Settings.h"
#include "support/Error.h"
#include "support/Text.h"
#include "support/Texts.h"

namespace kw {

namespace {

constexpr std::u16string_view kPatternPrefix = u"PATTERN";
constexpr std::u16string_view kName = u"Name";
constexpr std::u16string_view kPattern = u"Pattern";
constexpr std::u16string_view kShuffle = u"Shuffle";
constexpr std::u16string_view kExclude = u"Exclude";
constexpr std::u16string_view kExclSymbols = u"ExclSymbols";

std::u16string PatternSection(long long number) {
    return std::u16string(kPatternPrefix) + ToU16(number);
}

// Blank as the INI store trims: every character up to U+0020.
bool IsBlankName(std::u16string_view name) {
    return std::all_of(name.begin(), name.end(), [](char16_t c) { return c <= u' '; });
}

}  // namespace

// --- ProfileBox

ProfileBox::ProfileBox(Compare compare) : compare_(compare ? std::move(compare) : Compare(&CompareNames)) {}

int ProfileBox::CompareNames(std::u16string_view a, std::u16string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t x = AsciiLower(a[i]);
        const char16_t y = AsciiLower(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

bool ProfileBox::Less(const std::unique_ptr<PatternProfile>& a,
                      const std::unique_ptr<PatternProfile>& b) const {
    return compare_(a->name, b->name) < 0;
}

const std::u16string& ProfileBox::Text(int row) const {
    static const std::u16string none;
    return Exists(row) ? rows_[static_cast<std::size_t>(row)]->name : none;
}

PatternProfile* ProfileBox::Profile(int row) const {
    return Exists(row) ? rows_[static_cast<std::size_t>(row)].get() : nullptr;
}

void ProfileBox::SetItemIndex(int row) {
    itemIndex_ = Exists(row) ? row : -1;
}

int ProfileBox::Add(std::unique_ptr<PatternProfile> profile) {
    itemIndex_ = -1;
    if (!profile) return -1;
    const auto at = std::upper_bound(rows_.begin(), rows_.end(), profile,
                                     [this](const auto& a, const auto& b) { return Less(a, b); });
    return static_cast<int>(rows_.insert(at, std::move(profile)) - rows_.begin());
}

void ProfileBox::AddAll(std::vector<std::unique_ptr<PatternProfile>> profiles) {
    itemIndex_ = -1;
    std::erase(profiles, nullptr);
    const auto less = [this](const auto& a, const auto& b) { return Less(a, b); };
    // A stable sort and merge places every profile where adding them one by one would.
    std::stable_sort(profiles.begin(), profiles.end(), less);
    const auto middle = static_cast<std::ptrdiff_t>(rows_.size());
    rows_.insert(rows_.end(), std::make_move_iterator(profiles.begin()),
                 std::make_move_iterator(profiles.end()));
    std::inplace_merge(rows_.begin(), rows_.begin() + middle, rows_.end(), less);
}

void ProfileBox::Insert(int row, std::unique_ptr<PatternProfile> profile) {
    itemIndex_ = -1;
    if (!profile) return;
    row = std::clamp(row, 0, Count());
    rows_.insert(rows_.begin() + row, std::move(profile));
}

std::unique_ptr<PatternProfile> ProfileBox::Take(int row) {
    itemIndex_ = -1;
    if (!Exists(row)) return nullptr;
    auto profile = std::move(rows_[static_cast<std::size_t>(row)]);
    rows_.erase(rows_.begin() + row);
    return profile;
}

void ProfileBox::Delete(int row) {
    Take(row);
}

void ProfileBox::Clear() {
    itemIndex_ = -1;
    rows_.clear();
}

int ProfileBox::FindExact(std::u16string_view name) const {
    for (int row = 1; row < Count(); ++row)
        if (rows_[static_cast<std::size_t>(row)]->name == name) return row;
    return -1;
}

// --- Settings: pattern profiles

std::unique_ptr<PatternProfile> Settings::MakeDefaultProfile() {
    auto profile = std::make_unique<PatternProfile>();
    profile->name = std::u16string(DefaultProfileName);
    profile->shuffle = true;
    profile->exclude = false;
    profile->exclSymbols = DefaultExcludedChars();
    return profile;
}

bool Settings::ReadProfile(int index, std::unique_ptr<PatternProfile>& profile) {
    profile.reset();
    const std::u16string section = PatternSection(static_cast<long long>(index) + 1);
    if (!SectionExists(section)) return false;
    std::u16string name = ReadString(section, kName, u"");
    if (IsBlankName(name)) return true;
    if (!loadedProfileNames.insert(name).second) return true;
    profile = std::make_unique<PatternProfile>();
    profile->pattern = ReadString(section, kPattern, u"");
    profile->shuffle = ReadBool(section, kShuffle, true);
    profile->exclude = ReadBool(section, kExclude, false);
    profile->exclSymbols = ReadString(section, kExclSymbols, DefaultExcludedChars());
    profile->name = std::move(name);
    return true;
}

void Settings::LoadProfiles(ProfileBox& box, PatternPageView& page) {
    defaultProfile = nullptr;
    box.Clear();
    loadedProfileNames.clear();
    std::vector<std::unique_ptr<PatternProfile>> loaded;
    std::unique_ptr<PatternProfile> profile;
    for (int index = 0; ReadProfile(index, profile); ++index)
        if (profile) loaded.push_back(std::move(profile));
    box.AddAll(std::move(loaded));
    auto builtIn = MakeDefaultProfile();
    defaultProfile = builtIn.get();
    box.Insert(0, std::move(builtIn));
    box.SetItemIndex(0);
    page.ProfileRowsChanged(box);
    page.LoadProfile(*box.Profile(0));
    // The file now holds exactly the loaded profiles, numbered in row order.
    SaveProfiles(box);
    loadedProfileNames.clear();
}

void Settings::EraseProfileSections() {
    for (long long number = 1;; ++number) {
        const std::u16string section = PatternSection(number);
        if (!SectionExists(section)) break;
        EraseSection(section);
    }
}

void Settings::WriteProfile(const PatternProfile* profile, int number) {
    Check(profile != nullptr, "Settings", 670);
    Check(number >= 1, "Settings", 671);
    const std::u16string section = PatternSection(number);
    EraseSection(section);
    WriteString(section, kName, profile->name);
    WriteString(section, kPattern, profile->pattern);
    WriteBool(section, kShuffle, profile->shuffle);
    WriteBool(section, kExclude, profile->exclude);
    WriteString(section, kExclSymbols, profile->exclSymbols);
}

void Settings::SaveProfiles(const ProfileBox& box) {
    EraseProfileSections();
    for (int row = 1; row < box.Count(); ++row) WriteProfile(box.Profile(row), row);
}

void Settings::SavePatternProfile(ProfileBox& box, PatternPageView& page, const std::u16string& name,
                                  const PatternOptions& options) {
    if (IsBlankName(name)) {
        page.ShowWarning(Text(212));
        page.FocusProfileBox();
        return;
    }
    if (name == DefaultProfileName) {
        page.ShowWarning(Text(213));
        page.FocusProfileBox();
        return;
    }
    if (const int row = box.FindExact(name); row >= 1) {
        if (!page.AskConfirmation(FormatText(Text(215), {name}))) {
            page.FocusProfileBox();
            return;
        }
        PatternProfile* profile = box.Profile(row);
        profile->pattern = options.pattern;
        profile->shuffle = options.shuffle;
        profile->exclude = options.exclude;
        profile->exclSymbols = options.exclSymbols;
        WriteProfile(profile, row);
        return;
    }
    auto profile = std::make_unique<PatternProfile>();
    profile->name = name;
    profile->pattern = options.pattern;
    profile->shuffle = options.shuffle;
    profile->exclude = options.exclude;
    profile->exclSymbols = options.exclSymbols;
    // The built-in profile stays out of the sorting.
    auto builtIn = box.Take(0);
    box.Add(std::move(profile));
    box.Insert(0, std::move(builtIn));
    SaveProfiles(box);
    page.ProfileRowsChanged(box);
}

void Settings::DeletePatternProfile(ProfileBox& box, PatternPageView& page, const std::u16string& name) {
    if (name == DefaultProfileName) {
        page.ShowWarning(Text(214));
        return;
    }
    const int row = box.FindExact(name);
    if (row < 1 || !page.AskConfirmation(FormatText(Text(216), {name}))) return;
    box.Delete(row);
    SaveProfiles(box);
    box.SetItemIndex(0);
    page.ProfileRowsChanged(box);
    if (const PatternProfile* shown = box.Profile(0)) page.LoadProfile(*shown);
}

}  // namespace kw
