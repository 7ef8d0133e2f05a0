#include "support/WordList.h"

#include "support/Utf8.h"

namespace kw {

void WordList::AppendWord(int index, std::u16string& out) const {
    const std::string_view word = Utf8Word(index);
    out.reserve(out.size() + word.size());
    for (std::size_t i = 0; i < word.size();) {
        const auto byte = static_cast<unsigned char>(word[i]);
        if (byte < 0x80) {  // most words are ASCII
            out += static_cast<char16_t>(byte);
            ++i;
            continue;
        }
        // Every list holds well-formed UTF-8: its generator or its loader checked it.
        const Utf8Char c = DecodeUtf8Char(word, i);
        i += c.length;
        if (c.value >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c.value - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c.value - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c.value);
        }
    }
}

}  // namespace kw
