#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kw {

// Writes a file under a temporary name in the target's folder and renames it into place on Commit, so
// that a crash, a full disk or an interruption never leaves a truncated file under the target's name.
// Without Commit the temporary file is removed again.
class AtomicFile {
public:
    // mode: the access rights of a new file (an existing file's rights are kept when it is replaced).
    AtomicFile(std::filesystem::path target, unsigned mode);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool IsOpen() const { return fd >= 0; }
    // False once any write has failed; the reason is in Error().
    bool Write(std::string_view bytes);
    bool Commit();
    void Discard();
    const std::string& Error() const { return error; }

private:
    bool Fail(const char* what);

    std::filesystem::path target;
    std::filesystem::path temp;
    int fd = -1;
    bool failed = false;
    std::string error;
};

}  // namespace kw
