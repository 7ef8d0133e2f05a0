#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace kw {

class WordList;

// The letter case of passphrase words, as the window's radio buttons, keywright-cli's --case and the
// settings file's PASSPHRASE/Case store it.
enum PassphraseCase : int { PassphraseLower = 0, PassphraseTitle = 1, PassphraseUpper = 2 };

inline constexpr int MinPassphraseWords = 1;
inline constexpr int MaxPassphraseWords = 20;

// What a passphrase is made of. Only the word draws are random, and the digit and its place when
// addDigit is set; nothing else changes how a word is drawn.
struct PassphraseOptions {
    int words = 6;                    // MinPassphraseWords ... MaxPassphraseWords
    std::u16string separator = u" ";  // one character (a surrogate pair counts as one), or none
    int wordCase = PassphraseLower;
    bool addDigit = false;  // one digit 0-9 at one of the places before, between or after the characters
    // The words are drawn from the user's own list when one is set, else from the built-in list with this
    // code (support/PassphraseLists.h); an unknown code makes nothing, as a number of words out of range.
    std::string list = "en";
    std::shared_ptr<const WordList> ownList = nullptr;
};

// The separator holds at most one character.
inline bool IsPassphraseSeparator(std::u16string_view text) {
    if (text.size() <= 1) return true;
    return text.size() == 2 && text[0] >= 0xD800 && text[0] <= 0xDBFF && text[1] >= 0xDC00 &&
           text[1] <= 0xDFFF;
}

}  // namespace kw
