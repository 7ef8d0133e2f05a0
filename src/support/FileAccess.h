#pragma once

// The few file operations whose calls differ between POSIX (FileAccessPosix.cpp) and Windows
// (FileAccessWin.cpp); paths are wide on Windows, so names in any script work.

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/IoResult.h"

namespace kw {

// Whether this process may write the existing file (not read-only, access granted).
bool IsWritableFile(const std::filesystem::path& file);

// Rewrites an existing file in place, for a folder that refuses the temporary file. The space is claimed
// first, so that a full disk fails before the old content is touched.
IoResult RewriteFileInPlace(const std::filesystem::path& file, const std::string& bytes);

// fopen(file, "rb"), with the wide-character name on Windows; errno tells why on failure.
std::FILE* OpenFileForReading(const std::filesystem::path& file);

// The whole content of a file (FileAccess.cpp, the same on every platform). Nothing at that path (or an
// empty name) reads as no bytes; a failure is something there that cannot be read: permissions, an I/O
// error, a folder ("not a file").
IoValue<std::string> ReadFileBytes(const std::filesystem::path& file);

}  // namespace kw
