/*
 * Keeps the rows of the profile box in order and moves them between memory and numbered sections
 * of the settings. Loading reads the sections from 1 up to the first missing number, sorts the
 * profiles in one step, puts the built-in one at row 0 and saves at once, so that section numbers
 * and rows agree. Saving erases that run of sections and writes one for each row from 1 on, which
 * leaves the built-in profile out. The box owns the profiles; defaultProfile only points at the
 * one in row 0.
 */
#include "settings/SettingsProfiles.h"

#include <algorithm>
#include <iterator>

#include "settings/Settings.h"
#include "support/Error.h"
#include "support/StringHelpers.h"

namespace kw {

namespace {

constexpr std::u16string_view kPatternPrefix = u"PATTERN";

// Takes a long long so that adding 1 to an int index cannot overflow; number 1 gives PATTERN1.
std::u16string PatternSection(long long number) {
    return std::u16string(kPatternPrefix) + ToU16(number);
}

}  // namespace

// --- ProfileBox

ProfileBox::ProfileBox(Compare compare) : compare_(compare ? std::move(compare) : Compare(&CompareNames)) {}

// The first loop compares with ASCII case folded, then a shorter name goes before a longer one it
// begins. Only names equal apart from case reach the last line: "AB" and "ab" tie there, and "AB"
// comes first because A (0x41) is below a (0x61). Zero therefore means identical names.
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
    // Static, so that the reference returned for a missing row stays valid after the call.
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
    // Finds the first row that sorts after the new profile: with rows a, b, b, c another b lands
    // at row 3. The search relies on the rows being sorted already.
    const auto at = std::upper_bound(rows_.begin(), rows_.end(), profile,
                                     [this](const auto& a, const auto& b) { return Less(a, b); });
    return static_cast<int>(rows_.insert(at, std::move(profile)) - rows_.begin());
}

void ProfileBox::AddAll(std::vector<std::unique_ptr<PatternProfile>> profiles) {
    itemIndex_ = -1;
    // Nulls must go before the sort, since Less dereferences both of its arguments.
    std::erase(profiles, nullptr);
    const auto less = [this](const auto& a, const auto& b) { return Less(a, b); };
    // A stable sort and merge places every profile where adding them one by one would.
    std::stable_sort(profiles.begin(), profiles.end(), less);
    // Kept as an offset, not an iterator, because the insert below may reallocate rows_. It marks
    // where the old sorted rows end and the new sorted ones begin, the two runs the merge needs.
    const auto middle = static_cast<std::ptrdiff_t>(rows_.size());
    rows_.insert(rows_.end(), std::make_move_iterator(profiles.begin()),
                 std::make_move_iterator(profiles.end()));
    std::inplace_merge(rows_.begin(), rows_.begin() + middle, rows_.end(), less);
}

void ProfileBox::Insert(int row, std::unique_ptr<PatternProfile> profile) {
    itemIndex_ = -1;
    if (!profile) return;
    // A row out of range is moved to the nearest end: -3 becomes 0, and anything past Count()
    // appends.
    row = std::clamp(row, 0, Count());
    rows_.insert(rows_.begin() + row, std::move(profile));
}

std::unique_ptr<PatternProfile> ProfileBox::Take(int row) {
    itemIndex_ = -1;
    if (!Exists(row)) return nullptr;
    // The profile is moved out first, so that erase destroys only an empty pointer.
    auto profile = std::move(rows_[static_cast<std::size_t>(row)]);
    rows_.erase(rows_.begin() + row);
    return profile;
}

void ProfileBox::Delete(int row) {
    // The returned pointer is dropped here, which frees the profile.
    Take(row);
}

void ProfileBox::Clear() {
    itemIndex_ = -1;
    rows_.clear();
}

// An empty name counts as blank too, as all_of is true for an empty range.
bool IsBlankProfileName(std::u16string_view name) {
    return std::all_of(name.begin(), name.end(), [](char16_t c) { return c <= u' '; });
}

// Blanks inside the name stay: " a b " gives b = 1 and e = 4, hence "a b". A name of blanks alone
// ends with b equal to e and gives an empty text.
std::u16string TrimProfileName(std::u16string_view name) {
    std::size_t b = 0;
    std::size_t e = name.size();
    while (b < e && name[b] <= u' ') ++b;
    while (e > b && name[e - 1] <= u' ') --e;
    return std::u16string(name.substr(b, e - b));
}

int ProfileBox::FindExact(std::u16string_view name) const {
    // Starts at 1 so that the built-in profile in row 0 is never found.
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

// The result tells whether the section exists, not whether it gave a profile. True with a null
// profile means that the section was skipped for a blank or repeated name and that reading should
// go on with the next index.
bool Settings::ReadProfile(int index, std::unique_ptr<PatternProfile>& profile) {
    profile.reset();
    const std::u16string section = PatternSection(static_cast<long long>(index) + 1);
    if (!SectionExists(section)) return false;
    std::u16string name = GetText(SettingId::ProfileName, section);
    if (IsBlankProfileName(name)) return true;
    // Of several sections with the same name the first one wins; loadedProfileNames remembers the
    // names during one load.
    if (!loadedProfileNames.insert(name).second) return true;
    profile = std::make_unique<PatternProfile>();
    profile->pattern = GetText(SettingId::ProfilePattern, section);
    profile->shuffle = GetBoolean(SettingId::ProfileShuffle, section);
    profile->exclude = GetBoolean(SettingId::ProfileExclude, section);
    profile->exclSymbols = GetText(SettingId::ProfileExclSymbols, section);
    profile->name = std::move(name);
    return true;
}

void Settings::LoadProfiles(ProfileBox& box) {
    // Reset before Clear, which frees the profile it may point to.
    defaultProfile = nullptr;
    box.Clear();
    loadedProfileNames.clear();
    std::vector<std::unique_ptr<PatternProfile>> loaded;
    std::unique_ptr<PatternProfile> profile;
    for (int index = 0; ReadProfile(index, profile); ++index)
        if (profile) loaded.push_back(std::move(profile));
    // Must come before the built-in profile is inserted, or that one would take part in the merge
    // and could leave row 0. As an example in the default order, sections 1 "b", 2 blank and 3 "a"
    // end up as PATTERN1 "a" and PATTERN2 "b".
    box.AddAll(std::move(loaded));
    auto builtIn = MakeDefaultProfile();
    // Taken before the move; the pointer stays good because only ownership changes hands, not the
    // object's address.
    defaultProfile = builtIn.get();
    box.Insert(0, std::move(builtIn));
    box.SetItemIndex(0);
    // The file now holds exactly the loaded profiles, numbered in row order.
    SaveProfiles(box);
    loadedProfileNames.clear();
}

void Settings::EraseProfileSections() {
    // Stops at the first missing number, the same end that LoadProfiles reads up to.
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
    SetText(SettingId::ProfileName, profile->name, section);
    SetText(SettingId::ProfilePattern, profile->pattern, section);
    SetBoolean(SettingId::ProfileShuffle, profile->shuffle, section);
    SetBoolean(SettingId::ProfileExclude, profile->exclude, section);
    SetText(SettingId::ProfileExclSymbols, profile->exclSymbols, section);
}

void Settings::SaveProfiles(const ProfileBox& box) {
    EraseProfileSections();
    for (int row = 1; row < box.Count(); ++row) WriteProfile(box.Profile(row), row);
}

}  // namespace kw
