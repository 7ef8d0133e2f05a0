/*
 * Encodes lines as UTF-16 little-endian bytes and writes them to a file through AtomicFile.
 * WriteListFile gathers encoded lines in a buffer, hands it over about every 1 MiB, and commits
 * only after the last write succeeded. An empty store gives a file of just the two starting bytes.
 */
#include "support/ListFile.h"

#include <bit>
#include <cstring>

#include "support/AtomicFile.h"
#include "support/LineStore.h"
#include "support/StringHelpers.h"

namespace kw {

void AppendListFileLine(std::string& bytes, std::u16string_view line) {
    if constexpr (std::endian::native == std::endian::little) {
        // The characters are already in file order: one copy per line.
        const std::size_t start = bytes.size();
        // The 2 is for CR and LF: "ab" adds (2 + 2) * 2 = 8 bytes.
        bytes.resize(start + (line.size() + 2) * sizeof(char16_t));
        std::memcpy(bytes.data() + start, line.data(), line.size() * sizeof(char16_t));
        std::memcpy(bytes.data() + start + line.size() * sizeof(char16_t), "\r\0\n\0", 4);
    } else {
        AppendUtf16Le(bytes, line);
        AppendUtf16Le(bytes, u"\r\n");
    }
}

IoResult WriteListFile(const std::filesystem::path& target, const LineStore& lines) {
    AtomicFile file(target, 0600, AtomicFile::Rights::Exactly);
    if (!file.IsOpen()) return file.Status();
    constexpr std::size_t Chunk = 1 << 20;
    std::string bytes;
    // A flush comes only after the line that crosses the chunk size, so the extra 4096 bytes hold
    // lines of up to 2046 characters without a reallocation.
    bytes.reserve(Chunk + 4096);
    bytes += ListFileStart;
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        AppendListFileLine(bytes, lines.Line(i));
        if (bytes.size() >= Chunk) {
            if (IoResult written = file.Write(bytes); !written.ok()) return written;
            bytes.clear();
        }
    }
    if (IoResult written = file.Write(bytes); !written.ok()) return written;
    return file.Commit();
}

}  // namespace kw
