#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kw {

// A list of distinct words to draw passphrases from, immutable: the words in UTF-8, each followed by a line
// feed, in one text, and where each word starts. A built-in list views constant data (engine/
// PassphraseWords.h); the user's own list views the storage its loader keeps alive (support/WordListFile.h).
class WordList {
public:
    // text holds textSize bytes; starts holds size + 1 offsets into it: word i is
    // text[starts[i], starts[i + 1] - 1), its line feed after it. longest is the longest word in UTF-16 code
    // units; ascii says that every word is ASCII; id tells lists apart where their figures are kept.
    constexpr WordList(std::uint64_t id, const char* text, std::size_t textSize, const std::uint16_t* starts,
                       int size, int longest, bool ascii) noexcept
        : id_(id),
          text_(text),
          textSize_(textSize),
          starts16_(starts),
          size_(size),
          longest_(longest),
          ascii_(ascii) {}
    constexpr WordList(std::uint64_t id, const char* text, std::size_t textSize, const std::uint32_t* starts,
                       int size, int longest, bool ascii) noexcept
        : id_(id),
          text_(text),
          textSize_(textSize),
          starts32_(starts),
          size_(size),
          longest_(longest),
          ascii_(ascii) {}

    int Size() const noexcept { return size_; }
    int LongestWord() const noexcept { return longest_; }
    std::uint64_t Id() const noexcept { return id_; }

    // Word `index` (0 ... Size() - 1) without its line feed.
    std::string_view Utf8Word(int index) const noexcept {
        const std::size_t start = Start(index);
        return {text_ + start, Start(index + 1) - start - 1};
    }
    // Appends word `index` in UTF-16, as passwords are made of it.
    void AppendWord(int index, std::u16string& out) const {
        const std::size_t start = Start(index);
        const std::size_t length = Start(index + 1) - start - 1;
        // An ASCII word is widened in one step of fixed size, with no branch per character (the bytes after
        // the word are read but not used), and appended as one copy: as fast as copying UTF-16.
        constexpr std::size_t Window = 16;
        if (ascii_ && length <= Window && start + Window <= textSize_) {
            unsigned char bytes[Window];
            std::memcpy(bytes, text_ + start, Window);
            char16_t units[Window];
            for (std::size_t i = 0; i < Window; ++i) units[i] = bytes[i];
            out.append(units, length);
            return;
        }
        AppendDecoded(Utf8Word(index), out);
    }
    std::u16string Word(int index) const {
        std::u16string word;
        AppendWord(index, word);
        return word;
    }

private:
    static void AppendDecoded(std::string_view word, std::u16string& out);
    std::size_t Start(int index) const noexcept {
        const auto i = static_cast<std::size_t>(index);
        return starts16_ != nullptr ? starts16_[i] : starts32_[i];
    }

    std::uint64_t id_;
    const char* text_;
    std::size_t textSize_;
    const std::uint16_t* starts16_ = nullptr;
    const std::uint32_t* starts32_ = nullptr;
    int size_;
    int longest_;
    bool ascii_;
};

}  // namespace kw
