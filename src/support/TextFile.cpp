/*
 * Turns the raw bytes of a text file into lines of UTF-16. SplitTextFileLines picks the encoding
 * from the byte order mark or, without one, from the content, and falls back to SplitUtf16LeLines.
 * Each route decodes the whole text first and then shares one line splitter.
 */
#include "support/TextFile.h"

#include <optional>

#include "support/Utf8.h"

namespace kw {

namespace {

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    // An odd last byte has no partner and is dropped.
    std::u16string text(bytes.size() / 2, u'\0');
    // Position of the high byte within each pair; the low byte sits at 1 - hi. The bytes 20 AC
    // read big-endian give U+20AC.
    const std::size_t hi = bigEndian ? 0 : 1;
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i + 1 - hi]) |
                                        (static_cast<unsigned char>(bytes[2 * i + hi]) << 8));
    return text;
}

std::vector<std::u16string> SplitLines(const std::u16string& text) {
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    // A break at the very end adds no empty line, while one in the middle does: "a\n\nb\n" gives
    // "a", "" and "b". An empty text gives no lines.
    while (start < text.size()) {
        const std::size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string::npos) {
            lines.emplace_back(text, start);
            break;
        }
        lines.emplace_back(text, start, end - start);
        start = end + 1;
        // CR LF counts as one break; a CR or LF alone ends a line too.
        if (text[end] == u'\r' && start < text.size() && text[start] == u'\n') ++start;
    }
    return lines;
}

bool StartsWith(std::string_view bytes, std::string_view mark) {
    // substr shortens its count at the end of the bytes, so input shorter than the mark simply
    // does not match.
    return bytes.substr(0, mark.size()) == mark;
}

}  // namespace

std::vector<std::u16string> SplitUtf16LeLines(std::string_view bytes) {
    if (StartsWith(bytes, "\xFF\xFE")) bytes.remove_prefix(2);
    return SplitLines(DecodeUtf16(bytes, false));
}

std::vector<std::u16string> SplitTextFileLines(std::string_view bytes) {
    // The mark settles the encoding, so what follows it is read whatever it holds.
    if (StartsWith(bytes, "\xEF\xBB\xBF")) return SplitLines(*DecodeUtf8(bytes.substr(3), Utf8Rule::Replace));
    if (StartsWith(bytes, "\xFE\xFF")) return SplitLines(DecodeUtf16(bytes.substr(2), true));
    // Without a mark, UTF-8 is only a guess: any broken sequence or NUL byte makes it UTF-16LE.
    if (!StartsWith(bytes, "\xFF\xFE") && bytes.find('\0') == std::string_view::npos) {
        if (const std::optional<std::u16string> text = DecodeUtf8(bytes, Utf8Rule::Strict))
            return SplitLines(*text);
    }
    // Reached with an FF FE mark, which the callee strips, or when the unmarked bytes did not pass
    // as UTF-8.
    return SplitUtf16LeLines(bytes);
}

}  // namespace kw
