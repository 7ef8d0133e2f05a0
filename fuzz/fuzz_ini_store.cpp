// Any bytes as the settings file: every getter of the INI store and of the settings, loading the pattern
// profiles, writing the file and reading it back. Nothing may crash, and everything read must read back the
// same after the round trip through the file.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "FuzzTarget.h"
#include "settings/MyIniFile.h"
#include "settings/Settings.h"
#include "settings/SettingsProfiles.h"
#include "support/StringHelpers.h"

namespace {

namespace fs = std::filesystem;

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "round trip lost: %s\n", what);
    std::abort();
}

// One file in a folder of its own, in memory when the system offers it (each run writes the file three
// times), removed at exit.
const fs::path& WorkFile() {
    static const fs::path file = [] {
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string dir = (base / "kw-fuzz-ini-XXXXXX").string();
        if (!::mkdtemp(dir.data())) std::abort();
        static const fs::path folder = dir;
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        });
        return folder / "keywright.ini";
    }();
    return file;
}

bool IsFormatMarker(const std::u16string& section, const std::u16string& key) {
    const auto same = [](std::u16string_view a, std::u16string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
                   return kw::AsciiLower(x) == kw::AsciiLower(y);
               });
    };
    return same(section, kw::TMyIniFile::FormatSection) && same(key, kw::TMyIniFile::FormatKey);
}

// What the store's getters tell for every key its lines name, the format marker aside: a written file
// may be in another escaping form than the file it was read from, but every value reads the same.
std::vector<std::u16string> ReadValues(const kw::TMyIniFile& ini) {
    std::vector<std::u16string> seen;
    std::u16string section;
    for (const auto& line : ini.GetStrings()) {
        if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const std::size_t eq = line.find(u'=');
        if (eq == std::u16string::npos) continue;
        const std::u16string key = line.substr(0, eq);
        if (IsFormatMarker(section, key)) continue;
        seen.push_back(section + u"/" + key + u"=" + ini.ReadString(section, key, u"\x01"));
        seen.push_back(std::u16string(1, static_cast<char16_t>(ini.ReadInteger(section, key, -7) & 0xFFFF)) +
                       (ini.ReadBool(section, key, false) ? u"t" : u"f"));
    }
    return seen;
}

// Everything the store's getters tell, its lines and sections too, for every section and every key.
std::vector<std::u16string> ReadAll(const kw::TMyIniFile& ini) {
    std::vector<std::u16string> seen = ini.GetStrings();
    std::vector<std::u16string> sections;
    ini.ReadSections(u"", sections);
    std::vector<std::u16string> prefixed;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const std::u16string& section = sections[i];
        if (i < 16) ini.ReadSections(section.substr(0, 1), prefixed);
        seen.push_back(u"[" + section + u"] " + std::u16string(prefixed.size(), u'+'));
        Require(ini.SectionExists(section), "a listed section exists");
    }
    const std::vector<std::u16string> values = ReadValues(ini);
    seen.insert(seen.end(), values.begin(), values.end());
    return seen;
}

// Every value the settings give, and the pattern profiles as loaded into the profile box.
std::vector<long long> ReadSettings(kw::Settings& settings, std::vector<kw::PatternProfile>& profiles) {
    const kw::ScreenRect screen{0, 0, 1920, 1080};
    std::vector<long long> v;
    v.push_back(settings.GetLanguage());
    const kw::WindowPosition position = settings.GetMainPosition(screen, {428, 400});
    v.insert(v.end(), {position.left, position.top, settings.GetStayOnTop(), settings.GetClearClipboard()});
    const kw::HelpWindowPlacement help = settings.GetHelpWindowPlacement(screen);
    v.insert(v.end(), {help.left, help.top, help.width, help.height, help.state});
    settings.ApplyHelpWindowPlacement(screen, [&](const kw::HelpWindowPlacement& p) {
        v.insert(v.end(), {p.left, p.top, p.width, p.height, p.state});
    });
    const kw::SimpleCharClasses classes = settings.GetSimpleCharClasses();
    v.insert(v.end(), {settings.GetSimpleLength(), classes.lower, classes.upper, classes.digits,
                       classes.special, settings.GetSimpleExclude()});
    for (const char16_t c : settings.GetSimpleExcludedChars()) v.push_back(c);
    v.insert(v.end(), {settings.GetPronounceableLength(), settings.GetCaseMode(),
                       settings.GetUseSubstitution(), settings.GetMultiSubstitution()});
    v.insert(v.end(), {settings.GetListMethod(), settings.GetListCount(),
                       kw::Settings::ListMethodRow(settings.GetListMethod(), 4)});

    kw::ProfileBox box;
    settings.LoadProfiles(box);
    profiles.clear();
    for (int row = 0; row < box.Count(); ++row) profiles.push_back(*box.Profile(row));
    return v;
}

bool Same(const std::vector<kw::PatternProfile>& a, const std::vector<kw::PatternProfile>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].pattern != b[i].pattern || a[i].shuffle != b[i].shuffle ||
            a[i].exclude != b[i].exclude || a[i].exclSymbols != b[i].exclSymbols)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& file = WorkFile();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    // The store alone: read, write, read again; then a second write changes nothing at all.
    std::vector<std::u16string> before;
    {
        kw::TMyIniFile ini(file);
        before = ReadValues(ini);
        ini.UpdateFile();
    }
    std::vector<std::u16string> written;
    {
        kw::TMyIniFile ini(file);
        Require(ReadValues(ini) == before, "INI store values");
        written = ReadAll(ini);
        ini.UpdateFile();
    }
    {
        const kw::TMyIniFile ini(file);
        Require(ReadAll(ini) == written, "INI store, written twice");
    }

    // The settings over it: every getter and the profiles, written by the destructor, then again.
    std::vector<kw::PatternProfile> profiles;
    std::vector<kw::PatternProfile> profilesAgain;
    std::vector<long long> values;
    {
        kw::Settings settings(file);
        values = ReadSettings(settings, profiles);
    }
    {
        kw::Settings settings(file);
        Require(ReadSettings(settings, profilesAgain) == values, "settings values");
    }
    Require(Same(profiles, profilesAgain), "pattern profiles");
    return 0;
}
