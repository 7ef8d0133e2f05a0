#pragma once

// The few file operations whose calls differ between POSIX (FileAccessPosix.cpp) and Windows
// (FileAccessWin.cpp); paths are wide on Windows, so names in any script work.

#include <cstdio>
#include <filesystem>
#include <string>

namespace kw {

// Whether this process may write the existing file (not read-only, access granted).
bool IsWritableFile(const std::filesystem::path& file);

// Rewrites an existing file in place, for a folder that refuses the temporary file. The space is claimed
// first, so that a full disk fails before the old content is touched. False with the reason in `error`.
bool RewriteFileInPlace(const std::filesystem::path& file, const std::string& bytes, std::string& error);

// fopen(file, "rb"), with the wide-character name on Windows; errno tells why on failure.
std::FILE* OpenFileForReading(const std::filesystem::path& file);

}  // namespace kw
