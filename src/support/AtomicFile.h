#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "support/IoResult.h"

namespace kw {

// Writes a file under a temporary name in the target's folder and renames it into place on Commit, so
// that a crash, a full disk or an interruption never leaves a truncated file under the target's name.
// Without Commit the temporary file is removed again.
//
// A target that exists and is not a regular file (a FIFO, a terminal, a device such as /dev/null) is
// opened and written in place, as a shell redirection would: it is never renamed over. A folder as the
// target fails when the file is opened, before anything is written.
//
// The content may be written in one piece or in any number of pieces (a buffer of lines at a time).
//
// AtomicFile.cpp holds the steps every system shares; the system's calls are in AtomicFilePosix.cpp and
// AtomicFileWin.cpp (access lists instead of modes, ReplaceFileW / MoveFileExW instead of rename).
class AtomicFile {
public:
    // How the access rights of the written file are chosen.
    enum class Rights {
        // Always exactly `mode`, whatever stood at the name (a planted file or a symlink to one): for
        // files that hold secrets.
        Exactly,
        // A replaced regular file keeps its rights (the user's choice); a new one gets `mode`.
        KeepExisting,
    };

    // The file is opened at once; IsOpen() tells whether that worked, Status() why not. `mode` is applied
    // as given, whatever the umask. On Windows the mode is not used: Exactly makes a file that only its
    // owner may open, KeepExisting keeps a replaced file's access list and a new one inherits its folder's.
    AtomicFile(std::filesystem::path target, unsigned mode, Rights rights);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool IsOpen() const { return fd >= 0; }
    // True when the target is written in place (it exists and is not a regular file).
    bool InPlace() const { return inPlace; }
    // The temporary file while it exists (empty when writing in place or after Commit/Discard), for a
    // signal handler that must remove it without help.
    const std::filesystem::path& TempPath() const { return temp; }

    // Each fails once anything has failed, with the first failure's reason.
    IoResult Write(std::string_view bytes);
    IoResult Commit();
    void Discard();
    // The first failure so far (opening included), or success.
    IoResult Status() const { return failed ? IoResult::Failure(error) : IoResult(); }

private:
    bool Fail(int whatId);
    IoResult FailWith(int whatId);
    // After a failure, a Commit or a Discard.
    IoResult NotWritable() const { return failed ? Status() : IoResult::Failure("the file is closed"); }
    bool OpenTemporary(unsigned mode);

    std::filesystem::path target;
    std::filesystem::path temp;
    int fd = -1;  // on Windows, the C runtime's descriptor over the file's handle
    Rights rights;
    bool inPlace = false;
    bool failed = false;
    std::string error;
};

}  // namespace kw
