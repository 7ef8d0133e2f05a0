#pragma once

// The system's half of AtomicFile: its calls, defined by AtomicFilePosix.cpp and AtomicFileWin.cpp.
// AtomicFile.cpp holds the steps both share. A descriptor is the C runtime's (on Windows over the file's
// handle); a call that fails leaves its reason for SystemErrorText().

#include <filesystem>
#include <string>
#include <string_view>

#include "support/AtomicFile.h"

namespace kw::atomic_file {

// The reason of the last failed call, in words.
std::string SystemErrorText();

bool IsFolder(const std::filesystem::path& path);

enum class Opened { Yes, No, Failed };

// When `target` exists and is not a regular file (a device, a pipe), opens it for writing in place: Yes
// with the descriptor in `fd`. No when it is to be replaced as a whole instead.
Opened OpenInPlace(const std::filesystem::path& target, int& fd);

// Creates `temp`, which must not exist yet, for writing, with the access the rights ask for where the
// system sets it at creation: Yes with the descriptor in `fd`, No when the name is taken.
Opened CreateNew(const std::filesystem::path& temp, unsigned mode, AtomicFile::Rights rights, int& fd);

// Gives the created file its rights where the system sets them after creation: exactly `mode`, or with
// KeepExisting those of the regular file at `target`.
bool SetRights(int fd, const std::filesystem::path& target, unsigned mode, AtomicFile::Rights rights);

// Writes the start of `bytes`: how many were written, or -1.
long long WriteSome(int fd, std::string_view bytes);

// Puts what was written on the disk.
bool Flush(int fd);

bool Close(int fd);

// Puts `temp` in the place of `target`; with KeepExisting a replaced file keeps what the system keeps of
// it.
bool Replace(const std::filesystem::path& temp, const std::filesystem::path& target,
             AtomicFile::Rights rights);

void Remove(const std::filesystem::path& file);

}  // namespace kw::atomic_file
