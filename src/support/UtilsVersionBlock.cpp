/*
 * Finds a version block embedded in a file and looks up values in its tree of nodes. LocateBlock
 * scans the file for a marked header; FileVersionBlockSize reports the size found, and
 * ReadFileVersionBlock scans again and copies the block out. QueryVersionValue then walks the
 * loaded bytes from the root, using ReadNode to check each node's bounds and FindChild to go one
 * level down. The offsets in a Node count from the start of the block, so a Node is meaningful
 * together with that same block.
 */
#include "support/UtilsVersionBlock.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <vector>

#include "support/Bytes.h"
#include "support/StringHelpers.h"

namespace kw {

namespace {

// Puts the value together byte by byte, lowest first, so neither the address's alignment nor the
// machine's byte order matters.
std::uint32_t Read32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Rounds up to a multiple of four: 13 gives 16, and 16 stays 16.
constexpr std::size_t Align4(std::size_t offset) {
    return (offset + 3) & ~std::size_t{3};
}

struct Node {
    std::size_t end = 0;  // one past the node's last byte
    std::u16string_view::size_type keyBegin = 0;
    std::size_t keyLength = 0;  // code units
    std::size_t valueBegin = 0;
    std::size_t valueSize = 0;  // bytes
    bool text = false;
    std::size_t childrenBegin = 0;
};

// The node at `at`, which must end by `limit`.
std::optional<Node> ReadNode(std::span<const std::uint8_t> block, std::size_t at, std::size_t limit) {
    limit = std::min(limit, block.size());
    // The first test keeps the subtraction from wrapping around. Six bytes are the three 16-bit
    // fields each node begins with: length, value length and type.
    if (at > limit || limit - at < 6) return std::nullopt;
    const std::size_t length = Read16(block, at);
    // The lower bound also keeps FindChild moving: a length of 0 would make it read the same child
    // forever.
    if (length < 6 || length > limit - at) return std::nullopt;

    Node node;
    node.end = at + length;
    const std::size_t valueLength = Read16(block, at + 2);
    node.text = Read16(block, at + 4) == 1;

    std::size_t pos = at + 6;
    node.keyBegin = pos;
    for (;;) {
        // `pos` never passes the node's end, because each step of two bytes is taken after this
        // check.
        if (node.end - pos < 2) return std::nullopt;  // key without its terminating zero
        const bool terminator = Read16(block, pos) == 0;
        pos += 2;
        if (terminator) break;
        ++node.keyLength;
    }

    // Padding follows the key, but a node without a value may end before it, hence the cap at the
    // node's end.
    node.valueBegin = std::min(Align4(pos), node.end);
    const std::size_t room = node.end - node.valueBegin;
    if (node.text) {
        // Some writers count text values in bytes instead of code units; keep what the node holds.
        node.valueSize = std::min(valueLength * 2, room);
    } else {
        // A binary value has to fit completely; unlike text, it is not shortened, since a cut
        // record would be misread.
        if (valueLength > room) return std::nullopt;
        node.valueSize = valueLength;
    }
    // For a node without children this reaches the node's end, and FindChild then finds nothing to
    // read.
    node.childrenBegin = std::min(Align4(node.valueBegin + node.valueSize), node.end);
    return node;
}

// Keys match without regard to ASCII case. Equal lengths are checked first, so the loop stays
// inside the key.
bool KeyEquals(std::span<const std::uint8_t> block, const Node& node, std::u16string_view name) {
    if (node.keyLength != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (AsciiLower(Read16(block, node.keyBegin + 2 * i)) != AsciiLower(name[i])) return false;
    return true;
}

std::optional<Node> FindChild(std::span<const std::uint8_t> block, const Node& parent,
                              std::u16string_view name) {
    std::size_t pos = parent.childrenBegin;
    while (pos < parent.end) {
        auto child = ReadNode(block, pos, parent.end);
        // A broken child ends the search, because its length is what leads to the next sibling.
        if (!child) return std::nullopt;
        if (KeyEquals(block, *child, name)) return child;
        // The next child starts at a multiple of four. After the last one this may lie past the
        // parent's end, which the loop condition covers.
        pos = Align4(child->end);
    }
    return std::nullopt;
}

// Where the version block of the file starts and its declared size.
struct Location {
    std::uint64_t offset = 0;
    std::uint32_t size = 0;
};

// Reads the file in chunks of 64 KiB and searches each together with the tail of the one before,
// so a large executable is never held in memory as a whole.
std::optional<Location> LocateBlock(std::ifstream& file) {
    constexpr std::size_t kChunk = std::size_t{1} << 16;
    const std::boyer_moore_horspool_searcher searcher(kVersionBlockMarker.begin(), kVersionBlockMarker.end());
    std::vector<std::uint8_t> window;
    std::uint64_t windowStart = 0;  // file offset of window[0]
    for (;;) {
        const std::size_t kept = window.size();
        window.resize(kept + kChunk);
        file.read(reinterpret_cast<char*>(window.data() + kept), static_cast<std::streamsize>(kChunk));
        window.resize(kept + static_cast<std::size_t>(file.gcount()));
        // A short read sets the stream's fail state; what it did deliver is still searched below
        // before the function gives up.
        const bool atEnd = !file;

        auto from = window.begin();
        for (;;) {
            const auto hit = std::search(from, window.end(), searcher);
            // A marker too close to the window's end has no complete header yet. It lies in the
            // tail kept below and is tried again once more bytes are there.
            if (hit == window.end() || static_cast<std::size_t>(window.end() - hit) < kVersionBlockHeaderSize)
                break;
            const std::uint8_t* header = &*hit + kVersionBlockMarker.size();
            const std::uint32_t size = Read32(header);
            // The header repeats the size with all bits inverted: 0x300 must be followed by
            // 0xFFFFFCFF. A chance copy of the marker fails this test, and the search goes on one
            // byte further.
            if (size != 0 && size <= kMaxVersionBlockSize && Read32(header + 4) == ~size) {
                const auto at = static_cast<std::uint64_t>(hit - window.begin());
                return Location{windowStart + at + kVersionBlockHeaderSize, size};
            }
            from = hit + 1;
        }
        if (atEnd) return std::nullopt;
        // Keep the tail that may hold the start of a header cut by the chunk boundary.
        const std::size_t keep = std::min(window.size(), kVersionBlockHeaderSize - 1);
        // Moves by the number of bytes dropped, so that windowStart plus an index in the window
        // remains a file offset.
        windowStart += window.size() - keep;
        window.erase(window.begin(), window.end() - static_cast<std::ptrdiff_t>(keep));
    }
}

}  // namespace

std::optional<VersionValue> QueryVersionValue(std::span<const std::uint8_t> block,
                                              std::u16string_view subBlock) {
    auto node = ReadNode(block, 0, block.size());
    if (!node) return std::nullopt;
    while (!subBlock.empty()) {
        const auto slash = subBlock.find(u'\\');
        const std::u16string_view name = subBlock.substr(0, slash);
        subBlock = slash == std::u16string_view::npos ? std::u16string_view{} : subBlock.substr(slash + 1);
        // Empty names are skipped, so a leading backslash does no harm and "\" alone returns the
        // root's value. "\VarFileInfo\Translation" goes down two levels.
        if (name.empty()) continue;
        node = FindChild(block, *node, name);
        if (!node) return std::nullopt;
    }
    // The result points into `block`, which has to outlive it.
    return VersionValue{block.subspan(node->valueBegin, node->valueSize), node->text};
}

std::u16string VersionText(std::span<const std::uint8_t> bytes) {
    std::u16string text;
    // Stops at the first zero or at the end of the bytes, whichever comes first; an odd last byte
    // is ignored.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t c = Read16(bytes, i);
        if (c == 0) break;
        text += c;
    }
    return text;
}

std::uint32_t FileVersionBlockSize(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened is reported like one without a block.
    if (!file) return 0;
    const auto location = LocateBlock(file);
    return location ? location->size : 0;
}

bool ReadFileVersionBlock(const std::filesystem::path& path, std::span<std::uint8_t> out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    const auto location = LocateBlock(file);
    if (!location) return false;
    const std::size_t count = std::min<std::size_t>(out.size(), location->size);
    // The scan may have reached the end of the file and left the stream in its fail state, in
    // which seekg would do nothing.
    file.clear();
    file.seekg(static_cast<std::streamoff>(location->offset));
    if (!file) return false;
    file.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(count));
    // A block whose declared size runs past the end of the file is found here, since LocateBlock
    // checks the header alone.
    if (static_cast<std::size_t>(file.gcount()) != count) return false;
    // A buffer larger than the block is filled up with zeros, so no old bytes remain behind the
    // data.
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(count), out.end(), std::uint8_t{0});
    return true;
}

}  // namespace kw
