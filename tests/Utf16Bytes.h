#pragma once

#include <string>
#include <string_view>

namespace kw {

// UTF-16LE bytes of a text, with the byte-order mark when asked: files as the program writes them, made
// without the program's own encoder.
inline std::string Utf16Le(std::u16string_view text, bool bom = true) {
    std::string bytes = bom ? std::string("\xFF\xFE") : std::string();
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// Text as UTF-16 big-endian with its byte-order mark.
inline std::string Utf16Be(std::u16string_view text) {
    std::string bytes("\xFE\xFF");
    for (char16_t c : text) {
        bytes += static_cast<char>(c >> 8);
        bytes += static_cast<char>(c & 0xFF);
    }
    return bytes;
}

}  // namespace kw
