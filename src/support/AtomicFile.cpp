#include "support/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kw {

AtomicFile::AtomicFile(std::filesystem::path targetPath, unsigned mode) : target(std::move(targetPath)) {
    if (target.empty() || !target.has_filename()) {
        error = "no file name";
        failed = true;
        return;
    }
    std::random_device device;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target;
        temp += ".~" + std::to_string(device()) + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        Fail("cannot create the file");
        temp.clear();
        return;
    }
    // A replaced file keeps its rights; a new one gets exactly `mode`, whatever the umask.
    struct stat existing {};
    const mode_t rights = ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)
                              ? existing.st_mode & 07777
                              : static_cast<mode_t>(mode);
    ::fchmod(fd, rights);
}

AtomicFile::~AtomicFile() {
    Discard();
}

bool AtomicFile::Fail(const char* what) {
    if (!failed) error = std::string(what) + ": " + std::strerror(errno);
    failed = true;
    return false;
}

bool AtomicFile::Write(std::string_view bytes) {
    if (failed || fd < 0) return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail("cannot write the file");
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool AtomicFile::Commit() {
    if (failed || fd < 0) return false;
    if (::fsync(fd) != 0) return Fail("cannot write the file");
    const int closing = ::close(fd);
    fd = -1;
    if (closing != 0) return Fail("cannot write the file");
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        Fail("cannot replace the file");
        ::unlink(temp.c_str());
        return false;
    }
    temp.clear();
    return true;
}

void AtomicFile::Discard() {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
    if (!temp.empty()) {
        ::unlink(temp.c_str());
        temp.clear();
    }
}

}  // namespace kw
