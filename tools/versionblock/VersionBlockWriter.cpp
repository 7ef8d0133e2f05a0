/*
 * Builds the binary version block of a Windows program from a tree of nodes. StandardBlock turns a
 * Description into such a tree, Serialize flattens it through the recursive Append, and Framed
 * puts a marker and the block's size in front of the bytes. Numbers go through Put16 and Put32,
 * low byte first, so the output does not depend on the host's byte order. ParseVersion stands
 * apart and turns dotted text into numbers.
 */
#include "VersionBlockWriter.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "support/UtilsVersionBlock.h"

namespace kw::versionblock {

namespace {

// Bits above the low 16 are dropped; 0x1234 is stored as 34 12.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void Pad4(std::vector<std::uint8_t>& out) {
    while (out.size() % 4 != 0) out.push_back(0);
}

// Appends the node; `out` starts on a 4-byte boundary of the block, so alignment is relative to it.
void Append(std::vector<std::uint8_t>& out, const Node& node) {
    const std::size_t start = out.size();
    Put16(out, 0);  // wLength, patched below
    // A text value is measured in UTF-16 units, a binary one in bytes: "ab" with its terminator
    // takes 6 bytes and is declared as 3. A declaredValueLength set on the node overrides both.
    const std::size_t units = node.value.size() / 2;
    Put16(out, node.declaredValueLength.value_or(
                   static_cast<std::uint16_t>(node.text ? units : node.value.size())));
    Put16(out, node.text ? 1 : 0);
    for (char16_t c : node.key) Put16(out, c);
    Put16(out, 0);
    Pad4(out);
    out.insert(out.end(), node.value.begin(), node.value.end());
    for (const Node& child : node.children) {
        // Padding goes before a child, not after the last one, so a node's length ends at its last
        // real byte and excludes the gap before its next sibling.
        Pad4(out);
        Append(out, child);
    }
    // Known only now, because it covers the header, key, value and all children. The field has 16
    // bits, so a longer node throws rather than being cut short.
    const std::size_t length = out.size() - start;
    if (length > 0xFFFF) throw std::length_error("version block node longer than 65535 bytes");
    out[start] = static_cast<std::uint8_t>(length & 0xFF);
    out[start + 1] = static_cast<std::uint8_t>(length >> 8);
}

}  // namespace

// The terminating zero is part of the value, so empty text still has a declared length of 1.
Node TextNode(std::u16string key, std::u16string_view text) {
    Node node{std::move(key), true, {}, std::nullopt, {}};
    for (char16_t c : text) Put16(node.value, c);
    Put16(node.value, 0);
    return node;
}

Node BinaryNode(std::u16string key, std::vector<std::uint8_t> value) {
    return Node{std::move(key), false, std::move(value), std::nullopt, {}};
}

Node GroupNode(std::u16string key, std::vector<Node> children) {
    return Node{std::move(key), true, {}, std::nullopt, std::move(children)};
}

std::vector<std::uint8_t> Serialize(const Node& node) {
    std::vector<std::uint8_t> out;
    Append(out, node);
    return out;
}

std::vector<std::uint8_t> FixedFileInfo(const std::uint16_t (&version)[4]) {
    const std::uint32_t ms = (std::uint32_t{version[0]} << 16) | version[1];
    const std::uint32_t ls = (std::uint32_t{version[2]} << 16) | version[3];
    std::vector<std::uint8_t> out;
    Put32(out, 0xFEEF04BD);  // signature
    Put32(out, 0x00010000);  // structure version 1.0
    Put32(out, ms);          // file version
    Put32(out, ls);
    Put32(out, ms);  // product version
    Put32(out, ls);
    Put32(out, 0x3F);     // flags mask
    Put32(out, 0);        // flags
    Put32(out, 0x40004);  // VOS_NT_WINDOWS32
    Put32(out, 1);        // VFT_APP
    Put32(out, 0);        // subtype
    Put32(out, 0);        // date
    Put32(out, 0);
    return out;
}

Node StandardBlock(const Description& d) {
    std::u16string versionText;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) versionText += u'.';
        for (char c : std::to_string(d.version[i])) versionText += static_cast<char16_t>(c);
    }
    constexpr char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string tableName;
    // Four hex digits each, highest first: language 0x0409 with code page 0x04B0 names the table
    // "040904B0".
    for (std::uint16_t part : {d.languageId, d.codePage})
        for (int shift = 12; shift >= 0; shift -= 4) tableName += kHex[(part >> shift) & 0xF];

    std::vector<Node> strings;
    bool hasFileVersion = false;
    for (const auto& [name, value] : d.strings) {
        strings.push_back(TextNode(name, value));
        hasFileVersion = hasFileVersion || name == u"FileVersion";
    }
    // A FileVersion given by the caller wins; otherwise the four numbers supply it, so the block
    // always has one.
    if (!hasFileVersion) strings.push_back(TextNode(u"FileVersion", versionText));

    // Holds the same pair as the table name, because readers build that name from it to find the
    // strings.
    std::vector<std::uint8_t> translation;
    Put16(translation, d.languageId);
    Put16(translation, d.codePage);

    Node root = BinaryNode(u"VS_VERSION_INFO", FixedFileInfo(d.version));
    root.children.push_back(GroupNode(u"StringFileInfo", {GroupNode(tableName, std::move(strings))}));
    root.children.push_back(GroupNode(u"VarFileInfo", {BinaryNode(u"Translation", std::move(translation))}));
    return root;
}

// Accepts one to four decimal parts and returns as many as were given, so "1.2" yields two. Empty
// text, "1.", "1..2", a sign, a part above 65535 or a fifth part yields nullopt.
std::optional<std::vector<std::uint16_t>> ParseVersion(std::string_view text) {
    std::vector<std::uint16_t> parts;
    const char* p = text.data();
    const char* end = text.data() + text.size();
    while (true) {
        std::uint16_t part = 0;
        const auto [next, error] = std::from_chars(p, end, part);
        if (error != std::errc{} || parts.size() == 4) return std::nullopt;
        parts.push_back(part);
        p = next;
        if (p == end) break;
        if (*p++ != '.') return std::nullopt;
    }
    return parts;
}

std::vector<std::uint8_t> Framed(const std::vector<std::uint8_t>& block) {
    std::vector<std::uint8_t> out(kVersionBlockMarker.begin(), kVersionBlockMarker.end());
    const auto size = static_cast<std::uint32_t>(block.size());
    Put32(out, size);
    // The complement lets a reader check the size: 16 is followed by 0xFFFFFFEF.
    Put32(out, ~size);
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

}  // namespace kw::versionblock
