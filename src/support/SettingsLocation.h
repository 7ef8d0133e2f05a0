#pragma once

#include <filesystem>
#include <string>

#include "support/IoResult.h"

namespace kw {

// Where the window keeps keywright.ini.
//
// - A settings file already beside the executable (its path with ".ini") always wins: the portable mode.
// - An executable run from the folder it was built to be installed in (e.g. /usr/bin) keeps its file in
//   $XDG_CONFIG_HOME/keywright/ ($HOME/.config/keywright/ when that is unset, empty or relative), since an
//   ordinary user cannot write beside it.
// - Anywhere else (a build folder, an unpacked copy) the file stays beside the executable.
struct SettingsLocationFacts {
    std::filesystem::path executable;     // absolute, symbolic links resolved
    std::filesystem::path installBindir;  // the compiled-in install folder; empty: never installed
    bool fileBesideExists = false;        // the executable's path with ".ini" exists
    std::string xdgConfigHome;            // the environment's values, empty when unset
    std::string home;
};

struct SettingsLocation {
    std::filesystem::path file;
    bool perUser = false;  // in the user's configuration folder, which may still have to be created
};

// The rule itself: no file system access, no environment.
SettingsLocation ChooseSettingsLocation(const SettingsLocationFacts& facts);

// The Windows rule. The file stays beside the executable when one stands there already or when the folder
// takes new files (a build folder, an unpacked copy); an installed copy, whose folder under Program Files
// an ordinary user cannot write, keeps it in %APPDATA%\Keywright\keywright.ini.
struct WindowsSettingsFacts {
    std::filesystem::path executable;
    bool fileBesideExists = false;
    bool folderWritable = false;    // a new file can be created in the executable's folder
    std::filesystem::path appData;  // the user's roaming application data folder; empty when unknown
};
SettingsLocation ChooseWindowsSettingsLocation(const WindowsSettingsFacts& facts);

// The executable's path with ".ini".
std::filesystem::path BesideExecutable(const std::filesystem::path& executable);

// The rule of this platform applied to this process: gathers the facts for `executable`, and for the
// per-user location creates the folders (0700) and an empty settings file (0600) when they are missing, so
// the settings never become readable by others. Creation failures are left to the settings writer to meet.
// On Windows `installBindir` is not used, and what is created keeps the rights it inherits from the
// user's profile, which only the user can read.
std::filesystem::path PrepareSettingsFile(const std::filesystem::path& executable,
                                          const std::filesystem::path& installBindir);

// Creates `file` (0600) and its missing parent folders (0700); existing ones are left as they are. On
// Windows both get the rights of the folder they are made in.
IoResult CreatePrivateFile(const std::filesystem::path& file);

}  // namespace kw
