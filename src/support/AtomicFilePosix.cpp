/*
 * Carries out the steps of AtomicFile with POSIX calls, which leave their reason in errno for
 * SystemErrorText. The caller must therefore read it before making another call. No state is kept
 * here; the descriptor passes through the fd parameters.
 */
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/AtomicFileSystem.h"
#include "support/Error.h"

namespace kw::atomic_file {

std::string SystemErrorText() {
    return FileErrorReason(errno);
}

bool IsFolder(const std::filesystem::path& path) {
    struct stat existing {};
    return ::stat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode);
}

Opened OpenInPlace(const std::filesystem::path& target, int& fd) {
    struct stat existing {};
    // A target that cannot be examined, such as one that does not exist yet, also counts as No and
    // goes the temporary way.
    if (::stat(target.c_str(), &existing) != 0 || S_ISREG(existing.st_mode)) return Opened::No;
    // As a shell redirection: a FIFO waits here for its reader.
    const int opened = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (opened < 0) return Opened::Failed;
    struct stat now {};
    if (::fstat(opened, &now) != 0) {
        // Saved because close may overwrite the reason fstat left.
        const int reason = errno;
        ::close(opened);
        errno = reason;
        return Opened::Failed;
    }
    if (S_ISREG(now.st_mode)) {
        // Replaced by a regular file since the first look: that one is replaced as a whole instead.
        ::close(opened);
        return Opened::No;
    }
    fd = opened;
    return Opened::Yes;
}

Opened CreateNew(const std::filesystem::path& temp, unsigned mode, AtomicFile::Rights, int& fd) {
    fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd >= 0) return Opened::Yes;
    // With O_EXCL an existing name, even a symbolic link, gives EEXIST, which tells the caller to
    // try another name.
    return errno == EEXIST ? Opened::No : Opened::Failed;
}

// The mask 07777 drops the file type and keeps the permission bits: 0100644 becomes 0644. With
// mode 0666 and a umask of 022 the file was created as 0644, and fchmod brings it back to 0666.
bool SetRights(int fd, const std::filesystem::path& target, unsigned mode, AtomicFile::Rights rights) {
    mode_t wanted = static_cast<mode_t>(mode);
    struct stat existing {};
    if (rights == AtomicFile::Rights::KeepExisting && ::stat(target.c_str(), &existing) == 0 &&
        S_ISREG(existing.st_mode))
        wanted = existing.st_mode & 07777;
    // Exactly: the umask may only have narrowed it.
    return ::fchmod(fd, wanted) == 0;
}

long long WriteSome(int fd, std::string_view bytes) {
    for (;;) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        // A call interrupted before it wrote anything is repeated; a short count goes back to the
        // caller, which sends the rest.
        if (n >= 0 || errno != EINTR) return n;
    }
}

bool Flush(int fd) {
    return ::fsync(fd) == 0;
}

bool Close(int fd) {
    return ::close(fd) == 0;
}

bool Replace(const std::filesystem::path& temp, const std::filesystem::path& target, AtomicFile::Rights) {
    // rename swaps the name in one step but only within one file system, which is why the
    // temporary file stands beside the target.
    return ::rename(temp.c_str(), target.c_str()) == 0;
}

void Remove(const std::filesystem::path& file) {
    ::unlink(file.c_str());
}

}  // namespace kw::atomic_file
