#pragma once

// The built-in passphrase word lists (generated/PassphraseWords.cpp, made by
// tools/passphrase/make_word_table.py), in the order of support/PassphraseLists.h: constant data, nothing
// is built when the program starts.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/PassphraseOptions.h"
#include "support/WordList.h"

namespace kw {

// index < PassphraseLists.size().
const WordList& BuiltInWordList(std::size_t index);
// The built-in list with this code (letter case ignored), or nullptr.
const WordList* FindBuiltInWordList(std::string_view code);

// The built-in lists themselves (generated/PassphraseWords.cpp), PassphraseLists.size() of them.
extern const WordList BuiltInWordLists[];

// The list a passphrase of these options draws from: the own list when one is set, else the built-in list
// the code names; nullptr for an unknown code.
const WordList* PassphraseWordList(const PassphraseOptions& options);

// The longest passphrase these options can make, in UTF-16 code units (what a list of them needs per
// line); 0 for options that make none.
std::uint64_t LongestPassphrase(const PassphraseOptions& options);

// The English list, the EFF large word list: 7,776 distinct words of 3 to 9 characters, lower-case
// letters and a few hyphens, in the list's order.
inline constexpr int kPassphraseWordCount = 7776;

// The words, each followed by a line feed.
extern const char PassphraseWordText[];

// Word `index` (0 ... kPassphraseWordCount - 1), without its line feed.
std::string_view PassphraseWord(int index);

}  // namespace kw
