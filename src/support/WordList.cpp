#include "support/WordList.h"

#include "support/Utf8.h"

namespace kw {

void WordList::AppendDecoded(std::string_view word, std::u16string& out) {
    // Every list holds well-formed UTF-8: its generator or its loader checked it.
    for (std::size_t i = 0; i < word.size();) {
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
