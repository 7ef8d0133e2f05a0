/*
 * Converts text between UTF-8 and UTF-16 and offers small helpers for trimming, parsing, comparing
 * and filling in message texts. Decoding is left to DecodeUtf8, and encoding walks the text with
 * CharacterAt and AppendUtf8. The helpers keep no state; TrimBlanks returns a view into its
 * argument, so that text must outlive the result.
 */
#include "support/StringHelpers.h"

#include "support/Utf8.h"

namespace kw {

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        int units = 1;
        const char32_t c = CharacterAt(text, i, units);
        // CharacterAt joins valid pairs into values from 0x10000 up, so a result in the surrogate
        // range is a lone one, which UTF-8 cannot encode.
        AppendUtf8(out, c >= 0xD800 && c <= 0xDFFF ? U'\uFFFD' : c);
        i += static_cast<std::size_t>(units);
    }
    return out;
}

std::u16string FromUtf8(std::string_view text) {
    // The dereference relies on Utf8Rule::Replace giving a text for any input; the strict rule can
    // give none.
    return *DecodeUtf8(text, Utf8Rule::Replace);
}

void AppendUtf16Le(std::string& bytes, std::u16string_view text) {
    for (const char16_t c : text) {
        // Low byte first: U+20AC is appended as AC 20.
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
}

std::u16string Ascii(std::string_view text) {
    // Widens byte by byte without decoding, so the input must really be ASCII.
    return std::u16string(text.begin(), text.end());
}

std::u16string_view TrimBlanks(std::u16string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    return text.substr(b, e - b);
}

std::optional<int> ParseDecimalInt(std::u16string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    // Catches the empty text as well as a sign with no digits.
    if (i == text.size()) return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
        value = value * 10 + (text[i] - u'0');
        // Checked after each digit, so `value` cannot overflow however long the text is. The bound
        // is one above the largest int to let "-2147483648" through; the check after the sign is
        // applied refuses the same digits without a minus.
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) return std::nullopt;
    return static_cast<int>(value);
}

bool EqualsIgnoreAsciiCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

std::u16string ToU16(long long value) {
    return Ascii(std::to_string(value));
}

std::u16string FormatText(std::u16string_view format, std::initializer_list<std::u16string_view> args) {
    std::u16string out;
    out.reserve(format.size() + 16);
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char16_t c = format[i];
        if (c == u'%' && i + 1 < format.size()) {
            const char16_t d = format[i + 1];
            if (d == u'%') {
                out += u'%';
                ++i;
                continue;
            }
            // Either letter takes the next argument as it is: "%d of %s" with "3" and "x" gives "3
            // of x". Inserted text is not scanned for directives, and surplus arguments are
            // ignored.
            if ((d == u'd' || d == u's') && next != args.end()) {
                out += *next++;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace kw
