#pragma once

// Builds version blocks in the VS_VERSIONINFO layout (see src/support/UtilsVersionBlock.h): the program's
// own block at build time, and deliberately odd blocks in the tests.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kw::versionblock {

struct Node {
    std::u16string key;
    bool text = false;
    std::vector<std::uint8_t> value;
    // wValueLength as written; by default the value's bytes, or its code units for a text value.
    std::optional<std::uint16_t> declaredValueLength;
    std::vector<Node> children;
};

// A text value with its terminating zero.
Node TextNode(std::u16string key, std::u16string_view text);
Node BinaryNode(std::u16string key, std::vector<std::uint8_t> value);
// A node that only groups children ("StringFileInfo", a string table, "VarFileInfo").
Node GroupNode(std::u16string key, std::vector<Node> children);

// The node as bytes, children aligned to 4 bytes. Throws std::length_error past 65535 bytes.
std::vector<std::uint8_t> Serialize(const Node& node);

struct Description {
    std::uint16_t version[4] = {0, 0, 0, 0};
    std::uint16_t languageId = 0x0409;
    std::uint16_t codePage = 0x04E4;
    // Values of the string table, in order ("FileVersion" is added from `version` when absent).
    std::vector<std::pair<std::u16string, std::u16string>> strings;
};

// The 52-byte fixed file information for a version.
std::vector<std::uint8_t> FixedFileInfo(const std::uint16_t (&version)[4]);

// The whole tree: VS_VERSION_INFO with its fixed information, one string table, one translation.
Node StandardBlock(const Description& description);

// Parses "1.0.5.0" (one to four numbers); nothing when it is not a version.
std::optional<std::vector<std::uint16_t>> ParseVersion(std::string_view text);

// The block framed as an executable carries it: marker, size, complement of the size, block.
std::vector<std::uint8_t> Framed(const std::vector<std::uint8_t>& block);

}  // namespace kw::versionblock
