#pragma once

#include <string_view>

namespace kw {

// The EFF large word list: 7,776 distinct words of 3 to 9 characters, lower-case letters and a few
// hyphens, in the list's order (tools/passphrase/make_word_table.py).
inline constexpr int kPassphraseWordCount = 7776;

// The words, each followed by a line feed.
extern const char PassphraseWordText[];

// Word `index` (0 ... kPassphraseWordCount - 1), without its line feed. The index of the words is built
// from the text on first use.
std::string_view PassphraseWord(int index);

// The words in UTF-16, as passwords are made of them: a word goes into a password as one copy.
struct PassphraseWordTable {
    const char16_t* text;  // every word followed by a line feed
    const int* starts;     // kPassphraseWordCount + 1 offsets into text
    std::u16string_view Word(int index) const {
        return {text + starts[index], static_cast<std::size_t>(starts[index + 1] - starts[index] - 1)};
    }
};
const PassphraseWordTable& PassphraseWordsUtf16();  // built on first use

}  // namespace kw
