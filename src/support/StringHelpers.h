#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace kw {

// UTF-8 <-> UTF-16 at the program's edges. Invalid input never throws: a broken sequence becomes one
// U+FFFD per maximal subpart (support/Utf8.h, Utf8Rule::Replace), a lone surrogate one U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// The character that starts at text[i], which must be inside the text: a surrogate pair is one
// character (its code point, two units); anything else, a lone surrogate included, is its own unit.
inline char32_t CharacterAt(std::u16string_view text, std::size_t i, int& units) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        units = 2;
        return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) +
               (static_cast<char32_t>(text[i + 1]) - 0xDC00);
    }
    units = 1;
    return c;
}

// Appends the text's code units as UTF-16 little-endian bytes (the program's file encoding).
void AppendUtf16Le(std::string& bytes, std::u16string_view text);

// ASCII-only helpers for texts whose syntax is ASCII (INI files, patterns, numbers).
std::u16string Ascii(std::string_view text);
inline char16_t AsciiLower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}
inline char16_t AsciiUpper(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}
bool EqualsIgnoreAsciiCase(std::u16string_view a, std::u16string_view b);

// The value of an ASCII hex digit (0-9, a-f, A-F), or -1 for any other character.
inline int HexDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Control characters and the space: what the INI store and the substitution tables trim.
inline bool IsBlank(char16_t c) {
    return c <= u' ';
}
std::u16string_view TrimBlanks(std::u16string_view text);

// A decimal integer: optional sign and digits, within 32 bits; nothing else (no blanks, no hex).
std::optional<int> ParseDecimalInt(std::u16string_view text);

// Decimal text of a number, as UTF-16.
std::u16string ToU16(long long value);

// Fills "%d" and "%s" in order with the given texts ("%%" gives "%"), as the program's message texts
// expect. A directive without an argument stays as it is.
std::u16string FormatText(std::u16string_view format, std::initializer_list<std::u16string_view> args);

}  // namespace kw
