/*
 * Decides where the settings file belongs from facts the caller has gathered, without touching the
 * disk. Both rules first work out the path beside the executable and return it unless the facts
 * call for the per-user folder.
 */
#include "support/SettingsLocation.h"

namespace kw {

namespace {

// The comparison is purely textual, so symbolic links must be resolved before the paths get here.
bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    auto clean = [](const std::filesystem::path& p) {
        std::filesystem::path n = p.lexically_normal();
        // Normalising keeps a trailing separator: "/usr/bin/" has no file name and is cut to
        // "/usr/bin" to match the plain form. A root path stays whole.
        if (!n.has_filename() && n.has_parent_path() && n != n.root_path()) n = n.parent_path();
        return n;
    };
    return clean(a) == clean(b);
}

}  // namespace

SettingsLocation ChooseSettingsLocation(const SettingsLocationFacts& facts) {
    const std::filesystem::path beside = BesideExecutable(facts.executable);
    if (facts.fileBesideExists || facts.installBindir.empty() ||
        !SameFolder(facts.executable.parent_path(), facts.installBindir))
        return {beside, false};

    // XDG: a relative $XDG_CONFIG_HOME is invalid and ignored.
    std::filesystem::path config;
    if (!facts.xdgConfigHome.empty() && std::filesystem::path(facts.xdgConfigHome).is_absolute())
        config = facts.xdgConfigHome;
    else if (!facts.home.empty() && std::filesystem::path(facts.home).is_absolute())
        config = std::filesystem::path(facts.home) / ".config";
    else
        return {beside, false};  // no home to keep it in
    return {config / "keywright" / "keywright.ini", true};
}

SettingsLocation ChooseWindowsSettingsLocation(const WindowsSettingsFacts& facts) {
    const std::filesystem::path beside = BesideExecutable(facts.executable);
    // An empty path is not absolute, so an unknown application data folder also ends beside the
    // executable.
    if (facts.fileBesideExists || facts.folderWritable || !facts.appData.is_absolute())
        return {beside, false};
    return {facts.appData / "Keywright" / "keywright.ini", true};
}

std::filesystem::path BesideExecutable(const std::filesystem::path& executable) {
    std::filesystem::path ini = executable;
    // Replaces what follows the last dot of the name, or appends when there is none: "tool.exe"
    // and "tool" both give "tool.ini", but "tool-1.2" gives "tool-1.ini".
    ini.replace_extension(".ini");
    return ini;
}

}  // namespace kw
