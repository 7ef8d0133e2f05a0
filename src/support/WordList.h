#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kw {

// A list of distinct words to draw passphrases from, immutable: the words in UTF-8, each followed by a line
// feed, in one text, and where each word starts. A built-in list views constant data (engine/
// PassphraseWords.h); the user's own list views the storage its loader keeps alive (support/WordListFile.h).
class WordList {
public:
    // starts holds size + 1 offsets: word i is text[starts[i], starts[i + 1] - 1), its line feed after it.
    // longest is the longest word in UTF-16 code units; id tells lists apart where their figures are kept.
    constexpr WordList(std::uint64_t id, const char* text, const std::uint16_t* starts, int size,
                       int longest) noexcept
        : id_(id), text_(text), starts16_(starts), size_(size), longest_(longest) {}
    constexpr WordList(std::uint64_t id, const char* text, const std::uint32_t* starts, int size,
                       int longest) noexcept
        : id_(id), text_(text), starts32_(starts), size_(size), longest_(longest) {}

    int Size() const noexcept { return size_; }
    int LongestWord() const noexcept { return longest_; }
    std::uint64_t Id() const noexcept { return id_; }

    // Word `index` (0 ... Size() - 1) without its line feed.
    std::string_view Utf8Word(int index) const noexcept {
        const std::size_t start = Start(index);
        return {text_ + start, Start(index + 1) - start - 1};
    }
    // Appends word `index` in UTF-16, as passwords are made of it.
    void AppendWord(int index, std::u16string& out) const;
    std::u16string Word(int index) const {
        std::u16string word;
        AppendWord(index, word);
        return word;
    }

private:
    std::size_t Start(int index) const noexcept {
        const auto i = static_cast<std::size_t>(index);
        return starts16_ != nullptr ? starts16_[i] : starts32_[i];
    }

    std::uint64_t id_;
    const char* text_;
    const std::uint16_t* starts16_ = nullptr;
    const std::uint32_t* starts32_ = nullptr;
    int size_;
    int longest_;
};

}  // namespace kw
