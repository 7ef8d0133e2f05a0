/*
 * Converts between UTF-8 and UTF-16 with its own encoder and decoder, and holds helpers for
 * trimming, parsing, comparing and formatting UTF-16 text. Both converters make one pass and put
 * U+FFFD in place of what they cannot represent, so they report no errors. The functions share no
 * state and can be called in any order.
 */
#include "support/Text.h"

namespace kw {

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    // Just a starting size: a unit beyond ASCII needs more than one byte, and the string then
    // grows.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Each half carries ten bits above the 0x10000 offset: D83D DE00 gives 0x10000 + (0x3D
            // << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            // Steps over the low half, which the loop would otherwise meet again as a lone
            // surrogate.
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // What is left in this range is a half without its partner, and UTF-8 has no form for
            // it.
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Two bytes hold 5 + 6 bits: U+00E9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes hold 4 + 6 + 6 bits: U+20AC becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // Four bytes hold 3 + 6 + 6 + 6 bits: U+1F600 becomes F0 9F 98 80.
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        // The smallest value that needs a sequence of this length; anything below it was written
        // in too many bytes.
        char32_t minimum = 0;
        if (b0 < 0x80) {
            c = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            c = b0 & 0x1F, extra = 1, minimum = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            c = b0 & 0x0F, extra = 2, minimum = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            c = b0 & 0x07, extra = 3, minimum = 0x10000;
        } else {
            // A continuation byte with no lead (80 to BF) or a byte from F8 up cannot start a
            // character. It is replaced alone, and decoding resumes at the next byte.
            out += u'\uFFFD';
            ++i;
            continue;
        }
        // Consume the longest valid prefix of the sequence; a broken one becomes one U+FFFD.
        std::size_t j = 1;
        bool ok = true;
        for (; j <= static_cast<std::size_t>(extra); ++j) {
            // The byte that breaks the sequence is not counted in j, so it is read again as a
            // start: E2 82 41 gives U+FFFD and then "A". Running out of input ends the sequence
            // the same way.
            if (i + j >= text.size() || (static_cast<unsigned char>(text[i + j]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(text[i + j]) & 0x3F);
        }
        // Well-formed bytes can still hold a bad value: C0 80 decodes to 0, below its minimum of
        // 0x80. Surrogates and values above 0x10FFFF are refused too, so the split into halves
        // below stays in range.
        if (!ok || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += u'\uFFFD';
            i += j;
            continue;
        }
        i += j;
        if (c >= 0x10000) {
            // 0x1F600 leaves 0xF600, whose upper ten bits 0x3D and lower ten bits 0x200 give D83D
            // DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

void AppendUtf16Le(std::string& bytes, std::u16string_view text) {
    for (const char16_t c : text) {
        // The low byte goes first whatever the machine's own byte order; no byte order mark is
        // added.
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
}

std::u16string Ascii(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

std::u16string_view TrimBlanks(std::u16string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    // A text of blanks alone moves b up to e and gives an empty view. The result points into the
    // caller's text and lasts no longer than it.
    return text.substr(b, e - b);
}

std::optional<int> ParseDecimalInt(std::u16string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    // Refuses an empty text and a lone "+" or "-".
    if (i == text.size()) return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
        value = value * 10 + (text[i] - u'0');
        // Stopping here keeps the accumulator far from overflow on long input. Leading zeros do no
        // harm, as the value counts and not the number of digits.
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    // The loop admits 2147483648 for the sake of the smallest int; without a minus sign it does
    // not fit and is refused here.
    if (value > 2147483647LL) return std::nullopt;
    return static_cast<int>(value);
}

bool EqualsIgnoreAsciiCase(std::u16string_view a, std::u16string_view b) {
    // Equal lengths are also what makes indexing `b` with a's index valid below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

std::u16string ToU16(long long value) {
    // Digits and a minus sign are ASCII, so plain widening is enough.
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
            // With no argument left the percent sign falls through and is copied, and the letter
            // follows on the next pass. "%s-%s" with just "a" gives "a-%s".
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
