#include "support/FileAccess.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kw {

bool IsWritableFile(const std::filesystem::path& file) {
    return ::access(file.c_str(), W_OK) == 0;
}

// Rewrites an existing file in place, for a folder that refuses the temporary file. The space is claimed
// first, so that a full disk fails before the old content is touched.
IoResult RewriteFileInPlace(const std::filesystem::path& file, const std::string& bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return IoResult::Failure(std::strerror(errno));
    std::string error;
    const auto size = static_cast<off_t>(bytes.size());
    struct stat before {};
    const bool sized = ::fstat(fd, &before) == 0;
    int rc = size > 0 ? ::posix_fallocate(fd, 0, size) : 0;
    // Some file systems cannot reserve space; the write below still reports a full disk.
    if (rc == EOPNOTSUPP || rc == EINVAL) rc = 0;
    bool ok = rc == 0;
    if (!ok) {
        error = std::strerror(rc);
        // A partly reserved tail is given back; the content itself was not touched.
        if (sized) (void)!::ftruncate(fd, before.st_size);
    }
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = std::strerror(errno);
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (ok && (::ftruncate(fd, size) != 0 || ::fsync(fd) != 0)) {
        error = std::strerror(errno);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    return ok ? IoResult() : IoResult::Failure(error);
}

std::FILE* OpenFileForReading(const std::filesystem::path& file) {
    return std::fopen(file.c_str(), "rb");
}

}  // namespace kw
