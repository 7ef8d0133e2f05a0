#include "support/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kw {

AtomicFile::AtomicFile(std::filesystem::path targetPath, unsigned mode, Rights rightsPolicy)
    : target(std::move(targetPath)), rights(rightsPolicy) {
    if (target.empty() || !target.has_filename()) {
        error = "no file name";
        failed = true;
        return;
    }
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            errno = EISDIR;
            Fail("cannot create the file");
            return;
        }
        if (!S_ISREG(existing.st_mode) && OpenInPlace()) return;
        if (failed) return;
    }
    OpenTemporary(mode, rights);
}

AtomicFile::~AtomicFile() {
    Discard();
}

bool AtomicFile::OpenInPlace() {
    // As a shell redirection: a FIFO waits here for its reader.
    fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Fail("cannot open the file");
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) return Fail("cannot open the file");
    if (S_ISREG(opened.st_mode)) {
        // Replaced by a regular file since the first look: that one is replaced as a whole instead.
        ::close(fd);
        fd = -1;
        return false;
    }
    inPlace = true;
    return true;
}

bool AtomicFile::OpenTemporary(unsigned mode, Rights policy) {
    std::random_device device;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target;
        temp += ".~" + std::to_string(device()) + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    static_cast<mode_t>(mode));
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        temp.clear();
        return Fail("cannot create the file");
    }
    mode_t wanted = static_cast<mode_t>(mode);
    struct stat existing {};
    if (policy == Rights::KeepExisting && ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        wanted = existing.st_mode & 07777;
    // Set on the open file before any byte is written, and exactly: the umask may only have narrowed it.
    if (::fchmod(fd, wanted) != 0) {
        Fail("cannot create the file");
        Discard();
        return false;
    }
    return true;
}

bool AtomicFile::Fail(const char* what) {
    if (!failed) error = std::string(what) + ": " + std::strerror(errno);
    failed = true;
    return false;
}

IoResult AtomicFile::FailWith(const char* what) {
    Fail(what);
    return Status();
}

IoResult AtomicFile::Write(std::string_view bytes) {
    if (failed || fd < 0) return NotWritable();
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return FailWith("cannot write the file");
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

IoResult AtomicFile::Commit() {
    if (failed || fd < 0) return NotWritable();
    if (!inPlace && ::fsync(fd) != 0) return FailWith("cannot write the file");
    const int closing = ::close(fd);
    fd = -1;
    if (closing != 0) return FailWith("cannot write the file");
    if (inPlace) return {};
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        Fail("cannot replace the file");
        ::unlink(temp.c_str());
        temp.clear();
        return Status();
    }
    temp.clear();
    return {};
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
