#pragma once

// The user's own passphrase word list: a UTF-8 text file, one word a line. Blank lines and the blanks
// around a word are ignored, a word that came before is dropped (and counted); the words are drawn from
// the distinct ones. Nothing here throws: every outcome is a value the window and keywright-cli word in
// their own way.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/WordList.h"

namespace kw {

inline constexpr std::uintmax_t MaxWordListFileBytes = 4 * 1024 * 1024;
inline constexpr int MaxOwnWordLength = 64;  // characters (a surrogate pair is one)
inline constexpr int MinOwnListWords = 2;
// Below this (6^4, four dice) a list is taken with a warning: each word gives fewer than 10.34 bits, so a
// phrase needs many words.
inline constexpr int FewOwnListWords = 1296;

enum class WordListError {
    None,
    Missing,           // nothing at the path
    Unreadable,        // something there cannot be read: `reason` is the system's text
    TooLarge,          // more than MaxWordListFileBytes
    NotUtf8,           // `line` holds bytes that are not UTF-8 (a UTF-16 file is refused here too)
    ControlCharacter,  // the word on `line` holds a control character (a tab, a NUL)
    WordTooLong,       // the word on `line` has more than MaxOwnWordLength characters
    SeparatorInWord,   // the word on `line` holds the separator
    TooFewWords,       // fewer than MinOwnListWords distinct words
};

struct WordListLoad {
    std::shared_ptr<const WordList> list;  // set when error is None
    WordListError error = WordListError::None;
    std::string reason;      // Unreadable
    int line = 0;            // the first line at fault, from 1
    int words = 0;           // distinct words
    int duplicates = 0;      // lines dropped because their word came before
    int blankLines = 0;      // lines with nothing but blanks
    bool fewWords = false;   // taken, but fewer than FewOwnListWords words: warn
    double bitsPerWord = 0;  // log2(words), what one word gives
    // One word is the start of another ("sun", "sunday"): with no separator a phrase can be read in two
    // ways, and its entropy is a lower bound (EntropyOfPassphrase says so).
    bool prefixes = false;
};

// The list in `bytes` (the file's content). A word must not hold `separator` (one character, or none).
WordListLoad ParseWordList(std::string_view bytes, std::u16string_view separator);
WordListLoad LoadWordListFile(const std::filesystem::path& file, std::u16string_view separator);

// English texts for keywright-cli. The error, after "FILE: " ("line 12: the word contains the
// separator"); empty when there is none.
std::string WordListErrorText(const WordListLoad& load);
// What a taken list should tell the user: the repeated words dropped, the warning of a short list.
std::vector<std::string> WordListNotes(const WordListLoad& load);

}  // namespace kw
