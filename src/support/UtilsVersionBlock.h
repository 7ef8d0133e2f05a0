#pragma once

// The binary version block (the VS_VERSIONINFO layout) and how an executable carries it.
//
// A block is a tree of nodes. Each node: u16 wLength (bytes of the node with its children), u16
// wValueLength (bytes of a binary value, code units of a text value), u16 wType (0 binary, 1 text), the key
// as zero-terminated UTF-16LE, padding to a 4-byte boundary, the value, padding, then the children, each
// starting on a 4-byte boundary. The root "VS_VERSION_INFO" holds the 52-byte fixed file information and
// the children "StringFileInfo" (string tables named by translation, e.g. "040904E4", of text values) and
// "VarFileInfo" (the value "Translation": pairs of u16 language id and u16 code page).
//
// Inside an executable file the block follows a 16-byte marker, its size as u32 LE and the complement of
// the size as u32 LE. The reader scans the file for the marker and takes the first place where the size
// and its complement agree, so the marker bytes that the reader's own code holds are passed over.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kw {

inline constexpr std::array<std::uint8_t, 16> kVersionBlockMarker = {
    0x7F, 'K', 'W', '-', 'V', 'E', 'R', 'S', 'I', 'O', 'N', '-', 'B', 'L', 'K', 0x01};
inline constexpr std::size_t kVersionBlockHeaderSize = kVersionBlockMarker.size() + 8;
// The root's wLength is 16 bits wide; nothing larger is a version block.
inline constexpr std::uint32_t kMaxVersionBlockSize = 0xFFFF;
inline constexpr std::size_t kFixedFileInfoSize = 52;

// The value of a node found by its sub-block path.
struct VersionValue {
    std::span<const std::uint8_t> bytes;  // within the block; text values are UTF-16LE
    bool text = false;
};

// Looks up a sub-block path in a block ("\" is the root's value, "\VarFileInfo\Translation",
// "\StringFileInfo\040904E4\FileVersion"), comparing keys without regard to ASCII case. Nothing when the
// path is absent or the nodes on its way are malformed. Never reads outside `block`.
std::optional<VersionValue> QueryVersionValue(std::span<const std::uint8_t> block,
                                              std::u16string_view subBlock);

// UTF-16LE text up to its terminating zero or the end of the bytes.
std::u16string VersionText(std::span<const std::uint8_t> bytes);

// Size of the version block that the file carries, 0 when it has none or cannot be read.
std::uint32_t FileVersionBlockSize(const std::filesystem::path& path);

// Copies the file's version block (at most out.size() bytes) into `out`; false when the block is gone or
// the file ends inside it.
bool ReadFileVersionBlock(const std::filesystem::path& path, std::span<std::uint8_t> out);

}  // namespace kw
