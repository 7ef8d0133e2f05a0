// Finding the built-in word lists of generated/PassphraseWords.cpp.

#include "engine/PassphraseWords.h"

#include "support/PassphraseLists.h"

namespace kw {

const WordList& BuiltInWordList(std::size_t index) {
    return BuiltInWordLists[index];
}

const WordList* FindBuiltInWordList(std::string_view code) {
    const int index = FindPassphraseList(code);
    return index < 0 ? nullptr : &BuiltInWordLists[index];
}

// An own list wins without the code being looked at. The result is a plain pointer that does not
// keep the own list alive, so it must not outlive the options' hold on it.
const WordList* PassphraseWordList(const PassphraseOptions& options) {
    if (options.ownList != nullptr) return options.ownList.get();
    return FindBuiltInWordList(options.list);
}

// For example, 6 words from a list whose longest word has 9 units, a one-unit separator and a
// digit give 6 * 9 + 5 * 1 + 1 = 60.
std::uint64_t LongestPassphrase(const PassphraseOptions& options) {
    const WordList* const words = PassphraseWordList(options);
    if (words == nullptr || options.words < MinPassphraseWords || options.words > MaxPassphraseWords ||
        !IsPassphraseSeparator(options.separator))
        return 0;
    // Casing keeps a word's length in code units (engine/CaseMapping.h).
    const auto n = static_cast<std::uint64_t>(options.words);
    return n * static_cast<std::uint64_t>(words->LongestWord()) + (n - 1) * options.separator.size() +
           (options.addDigit ? 1 : 0);
}

// Relies on the English list standing first in BuiltInWordLists.
std::string_view PassphraseWord(int index) {
    return BuiltInWordLists[0].Utf8Word(index);
}

}  // namespace kw
