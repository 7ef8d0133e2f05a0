#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "support/IoResult.h"

namespace kw {

class LineStore;

// The passwords-list file: UTF-16 little-endian, the byte-order mark FF FE first, every line followed by
// CR LF (the last one too). The window's Save and keywright-cli -o write this format.
inline constexpr std::string_view ListFileStart{"\xFF\xFE", 2};
void AppendListFileLine(std::string& bytes, std::u16string_view line);

// Writes the lines as a list file, replacing the target only once everything is written (a full disk or
// a missing right leaves an existing file as it was). The file is owner-only (0600) whatever stood under
// the name: it holds passwords.
IoResult WriteListFile(const std::filesystem::path& target, const LineStore& lines);

}  // namespace kw
