#include "support/WordListFile.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <utility>

#include "support/FileAccess.h"
#include "support/StringHelpers.h"
#include "support/Utf8.h"

namespace kw {

namespace {

// The storage a loaded list's view points into; the view is handed out through an aliasing shared_ptr,
// so the storage lives as long as any copy of the list.
struct OwnWordList {
    std::string text;
    std::vector<std::uint32_t> starts;
    WordList view{0, nullptr, 0, static_cast<const std::uint32_t*>(nullptr), 0, 0, false};
};

// Own lists are told apart from the built-in ones (1 ... 10) and from each other, also after one is freed
// and another takes its memory.
std::uint64_t NextListId() {
    static std::atomic<std::uint64_t> next{std::uint64_t{1} << 32};
    return next++;
}

// Unicode's White_Space characters, and the byte-order mark that joined files carry inside.
bool IsBlankCharacter(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == 0xFEFF;
}

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// The separator in UTF-8, to be looked for in a word's bytes (UTF-8 finds a character only where it
// starts); empty when no word can hold it: none, or a lone surrogate, which UTF-8 text never holds.
std::string SeparatorBytes(std::u16string_view separator) {
    std::string bytes;
    for (std::size_t i = 0; i < separator.size();) {
        int units = 1;
        const char32_t c = CharacterAt(separator, i, units);
        if (c >= 0xD800 && c <= 0xDFFF) return {};
        AppendUtf8(bytes, c);
        i += static_cast<std::size_t>(units);
    }
    return bytes;
}

WordListLoad Refuse(WordListLoad load, WordListError error, int line = 0) {
    load.error = error;
    load.line = line;
    return load;
}

}  // namespace

WordListLoad ParseWordList(std::string_view bytes, std::u16string_view separator) {
    WordListLoad load;
    if (bytes.size() > MaxWordListFileBytes) return Refuse(load, WordListError::TooLarge);
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);

    // The whole file first, so that a file in another encoding is named as such and not by what its
    // bytes happen to look like as UTF-8.
    int lineNumber = 1;
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x20 && static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;  // most of a list
            continue;
        }
        const Utf8Char c = DecodeUtf8Char(bytes, i);
        if (!c.valid) return Refuse(load, WordListError::NotUtf8, lineNumber);
        if (c.value == u'\n' || (c.value == u'\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
            ++lineNumber;
        i += c.length;
    }

    const std::string separatorBytes = SeparatorBytes(separator);
    std::vector<std::string_view> lines;  // each non-blank line's word, into `bytes`
    std::vector<int> units;               // its length in UTF-16 code units
    lineNumber = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        // LF, CR LF and CR each end a line.
        std::size_t end = bytes.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view line = bytes.substr(at, end - at);
        at = end;
        if (at < bytes.size())
            at += (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ? 2 : 1;
        ++lineNumber;

        // The word: from its first character that is not a blank to the end of its last one.
        std::size_t from = line.size();
        std::size_t to = 0;
        for (std::size_t i = 0; i < line.size();) {
            const auto byte = static_cast<unsigned char>(line[i]);
            const Utf8Char c = byte > 0x20 && byte < 0x80 ? Utf8Char{byte, 1, true} : DecodeUtf8Char(line, i);
            if (!IsBlankCharacter(c.value)) {
                from = std::min(from, i);
                to = i + c.length;
            }
            i += c.length;
        }
        if (from >= to) {
            ++load.blankLines;
            continue;
        }
        const std::string_view word = line.substr(from, to - from);
        int characters = 0;
        int wordUnits = 0;
        for (std::size_t i = 0; i < word.size(); ++characters) {
            const auto byte = static_cast<unsigned char>(word[i]);
            const Utf8Char c =
                byte >= 0x20 && byte < 0x80 ? Utf8Char{byte, 1, true} : DecodeUtf8Char(word, i);
            if (IsControl(c.value)) return Refuse(load, WordListError::ControlCharacter, lineNumber);
            wordUnits += c.value >= 0x10000 ? 2 : 1;
            i += c.length;
        }
        if (characters > MaxOwnWordLength) return Refuse(load, WordListError::WordTooLong, lineNumber);
        if (!separatorBytes.empty() && word.find(separatorBytes) != std::string_view::npos)
            return Refuse(load, WordListError::SeparatorInWord, lineNumber);
        lines.push_back(word);
        units.push_back(wordUnits);
    }

    // Sorted, a word's copies stand together, its first line first, and a word that starts another
    // stands right before a word that starts with it.
    std::vector<std::pair<std::string_view, std::uint32_t>> sorted;
    sorted.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        sorted.emplace_back(lines[i], static_cast<std::uint32_t>(i));
    std::sort(sorted.begin(), sorted.end());
    std::vector<bool> repeated(lines.size(), false);
    for (std::size_t k = 1; k < sorted.size(); ++k) {
        if (sorted[k].first == sorted[k - 1].first) {
            repeated[sorted[k].second] = true;
            ++load.duplicates;
        } else {
            load.prefixes = load.prefixes || sorted[k].first.starts_with(sorted[k - 1].first);
        }
    }
    load.words = static_cast<int>(lines.size()) - load.duplicates;
    if (load.words < MinOwnListWords) return Refuse(load, WordListError::TooFewWords);

    auto own = std::make_shared<OwnWordList>();
    own->text.reserve(bytes.size() + 1);
    own->starts.reserve(static_cast<std::size_t>(load.words) + 1);
    int longest = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (repeated[i]) continue;
        own->starts.push_back(static_cast<std::uint32_t>(own->text.size()));
        own->text.append(lines[i]);
        own->text += '\n';
        longest = std::max(longest, units[i]);
    }
    own->starts.push_back(static_cast<std::uint32_t>(own->text.size()));
    const bool ascii = std::all_of(own->text.begin(), own->text.end(),
                                   [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
    own->view = WordList(NextListId(), own->text.data(), own->text.size(), own->starts.data(), load.words,
                         longest, ascii);

    load.fewWords = load.words < FewOwnListWords;
    load.bitsPerWord = std::log2(static_cast<double>(load.words));
    load.list = std::shared_ptr<const WordList>(own, &own->view);
    return load;
}

WordListLoad LoadWordListFile(const std::filesystem::path& file, std::u16string_view separator) {
    WordListLoad load;
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (file.empty() ||
        (!std::filesystem::exists(status) &&
         (!ec || ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory)))
        return Refuse(load, WordListError::Missing);
    // A size known before reading spares reading a huge file.
    if (std::filesystem::is_regular_file(status)) {
        const std::uintmax_t size = std::filesystem::file_size(file, ec);
        if (!ec && size > MaxWordListFileBytes) return Refuse(load, WordListError::TooLarge);
    }
    IoValue<std::string> bytes = ReadFileBytes(file);
    if (!bytes.ok()) {
        load.reason = bytes.message();
        return Refuse(load, WordListError::Unreadable);
    }
    return ParseWordList(bytes.value(), separator);
}

std::string WordListErrorText(const WordListLoad& load) {
    const std::string line = "line " + std::to_string(load.line) + ": ";
    switch (load.error) {
        case WordListError::None:
            return {};
        case WordListError::Missing:
            return "no such file";
        case WordListError::Unreadable:
            return "cannot read the file: " + load.reason;
        case WordListError::TooLarge:
            return "the file is larger than " + std::to_string(MaxWordListFileBytes / (1024 * 1024)) +
                   " MiB; a word list is one word a line";
        case WordListError::NotUtf8:
            return line + "not UTF-8 text; a word list is a UTF-8 text file";
        case WordListError::ControlCharacter:
            return line + "the word holds a control character (such as a tab)";
        case WordListError::WordTooLong:
            return line + "the word is longer than " + std::to_string(MaxOwnWordLength) + " characters";
        case WordListError::SeparatorInWord:
            return line + "the word contains the separator";
        case WordListError::TooFewWords:
            return "fewer than " + std::to_string(MinOwnListWords) + " different words (" +
                   std::to_string(load.words) + ")";
    }
    return {};
}

std::vector<std::string> WordListNotes(const WordListLoad& load) {
    std::vector<std::string> notes;
    if (load.error != WordListError::None) return notes;
    if (load.duplicates > 0)
        notes.push_back(std::to_string(load.duplicates) +
                        (load.duplicates == 1 ? " repeated word dropped" : " repeated words dropped"));
    if (load.fewWords) {
        char bits[32];
        std::snprintf(bits, sizeof bits, "%.2f", load.bitsPerWord);
        notes.push_back("only " + std::to_string(load.words) + " different words: " + bits +
                        " bits a word (a list of 7,776 words gives 12.92)");
    }
    return notes;
}

}  // namespace kw
