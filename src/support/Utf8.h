#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kw {

// The program's one UTF-8 decoder. Well-formed means what the Unicode standard's table of well-formed byte
// sequences allows: no overlong forms, no encoded surrogates, nothing beyond U+10FFFF, no cut sequences.

// One character of UTF-8 input: its code point and its length in bytes when valid; when not, the length of
// the maximal subpart (the longest start of a well-formed sequence, at least one byte), which is what one
// U+FFFD replaces.
struct Utf8Char {
    char32_t value = 0;
    std::size_t length = 1;
    bool valid = false;
};
// `at` must be inside `bytes`.
Utf8Char DecodeUtf8Char(std::string_view bytes, std::size_t at);

// What a broken sequence does to the whole text.
enum class Utf8Rule {
    Strict,   // the text is refused
    Replace,  // U+FFFD per maximal subpart, as the Unicode standard recommends
};

// The text as UTF-16; nothing under Utf8Rule::Strict when any sequence is broken.
std::optional<std::u16string> DecodeUtf8(std::string_view bytes, Utf8Rule rule);

// Appends a code point (at most U+10FFFF, not a surrogate) as UTF-8.
void AppendUtf8(std::string& bytes, char32_t c);

}  // namespace kw
