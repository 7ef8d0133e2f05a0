/*
 * Applies the settings rule on POSIX systems. PrepareSettingsFile resolves the paths, reads the
 * environment, lets ChooseSettingsLocation decide, and creates the file when the answer is the
 * per-user folder.
 */
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/SettingsLocation.h"

#include "support/Error.h"
#include "support/MessageIds.h"

namespace kw {

namespace {

std::string HomeFolder() {
    // An empty HOME counts as unset; the password database then answers for the real user id.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    // A std::string must not be built from the null pointer that getenv gives for an unset name.
    return value ? value : "";
}

}  // namespace

IoResult CreatePrivateFile(const std::filesystem::path& file) {
    // Folders from the top down, each 0700 when new; the umask cannot widen that.
    std::filesystem::path folder;
    for (const auto& part : file.parent_path()) {
        folder /= part;
        // For "/home/u/.config" this tries "/", "/home", "/home/u" and the full path in turn.
        // EEXIST means the name is taken, and the chmod is then skipped so that an existing folder
        // keeps its mode.
        if (::mkdir(folder.c_str(), 0700) == 0)
            ::chmod(folder.c_str(), 0700);  // a umask may have narrowed it
        else if (errno != EEXIST)
            return IoResult::Failure(FileFailure(TextId::CannotCreateFolder, FileErrorReason(errno)));
    }
    // O_EXCL makes the call fail with EEXIST when the name exists, even as a symbolic link.
    // Existing settings are thus left untouched and count as success, and the fchmod below reaches
    // just a file made here.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return {};
        return IoResult::Failure(FileFailure(TextId::CannotCreateFile, FileErrorReason(errno)));
    }
    ::fchmod(fd, 0600);
    ::close(fd);
    return {};
}

std::filesystem::path PrepareSettingsFile(const std::filesystem::path& executable,
                                          const std::filesystem::path& installBindir) {
    SettingsLocationFacts facts;
    std::error_code ec;
    // ChooseSettingsLocation compares folders as text, so both must have their links resolved. If
    // that fails, the path is used as given.
    facts.executable = std::filesystem::weakly_canonical(executable, ec);
    if (ec) facts.executable = executable;
    // An empty folder has to stay empty, since the rule reads it as never installed.
    if (!installBindir.empty()) {
        facts.installBindir = std::filesystem::weakly_canonical(installBindir, ec);
        if (ec) facts.installBindir = installBindir;
    }
    facts.fileBesideExists = std::filesystem::exists(BesideExecutable(facts.executable), ec);
    facts.xdgConfigHome = Environment("XDG_CONFIG_HOME");
    facts.home = HomeFolder();

    const SettingsLocation location = ChooseSettingsLocation(facts);
    // A failure is met again, and reported, when the settings are saved.
    if (location.perUser) (void)CreatePrivateFile(location.file);
    return location.file;
}

}  // namespace kw
