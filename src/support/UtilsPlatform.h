#pragma once

// How the version block of an executable file is found and read: the block that kw-versionblock embeds
// (UtilsPosix.cpp), or the VERSIONINFO resource through the Windows version API (UtilsWin.cpp).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "support/UtilsVersionBlock.h"

namespace kw {

// Size of the file's version block, 0 when it has none.
std::uint32_t VersionBlockSize(const std::filesystem::path& file);

// Fills `block` (VersionBlockSize bytes) with the file's version block; false when that fails.
bool LoadVersionBlock(const std::filesystem::path& file, std::span<std::uint8_t> block);

// The value at a sub-block path of a loaded block; text values are UTF-16LE, up to their zero.
std::optional<VersionValue> QueryVersionBlock(std::span<const std::uint8_t> block,
                                              std::u16string_view subBlock);

}  // namespace kw
