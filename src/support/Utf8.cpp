/*
 * Converts between UTF-8 and code points or UTF-16. DecodeUtf8 walks the bytes with
 * DecodeUtf8Char, whose returned length moves it forward even over a broken sequence, and the rule
 * decides whether such a sequence ends the work or becomes U+FFFD. AppendUtf8 goes the other way,
 * one code point at a time.
 */
#include "support/Utf8.h"

namespace kw {

Utf8Char DecodeUtf8Char(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) return {lead, 1, true};
    // The trailing bytes needed, and the range of the first one: the ranges rule out overlong forms (E0,
    // F0), surrogates (ED) and values past U+10FFFF (F4) by the second byte already.
    std::size_t trail = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trail = 1, value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trail = 2, value = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trail = 3, value = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {};  // a continuation byte, C0, C1 or F5-FF: never part of UTF-8
    }
    for (std::size_t k = 1; k <= trail; ++k) {
        // The input ends inside the character: the k bytes present form one broken sequence.
        if (at + k >= bytes.size()) return {0, k, false};
        const auto c = static_cast<unsigned char>(bytes[at + k]);
        // The offending byte is not counted, as it may start a character of its own: in E2 82 41
        // the length is 2, and 41 is then read as "A".
        if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return {0, k, false};
        value = (value << 6) | (c & 0x3Fu);
    }
    return {value, trail + 1, true};
}

std::optional<std::u16string> DecodeUtf8(std::string_view bytes, Utf8Rule rule) {
    std::u16string out;
    // Enough for any input: one to three bytes give one code unit, four bytes give two, and a
    // broken sequence of at least one byte gives one.
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const Utf8Char c = DecodeUtf8Char(bytes, i);
        i += c.length;
        if (!c.valid) {
            if (rule == Utf8Rule::Strict) return std::nullopt;
            out += u'\uFFFD';
        } else if (c.value >= 0x10000) {
            // A surrogate pair carries the value less 0x10000, ten bits in each half: U+1F600
            // leaves 0xF600, which gives D83D and DE00.
            out += static_cast<char16_t>(0xD800 + ((c.value - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c.value - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c.value);
        }
    }
    return out;
}

// The value's size picks the number of bytes, and each trailing byte takes six bits: U+20AC
// becomes E2 82 AC. The range is not checked here.
void AppendUtf8(std::string& bytes, char32_t c) {
    if (c < 0x80) {
        bytes += static_cast<char>(c);
    } else if (c < 0x800) {
        bytes += static_cast<char>(0xC0 | (c >> 6));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes += static_cast<char>(0xE0 | (c >> 12));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (c >> 18));
        bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace kw
