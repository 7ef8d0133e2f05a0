#include "support/WordListFile.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <unordered_set>

#include "support/FileAccess.h"
#include "support/Utf8.h"

namespace kw {

namespace {

// The storage a loaded list's view points into; the view is handed out through an aliasing shared_ptr,
// so the storage lives as long as any copy of the list.
struct OwnWordList {
    std::string text;
    std::vector<std::uint32_t> starts;
    WordList view{0, nullptr, static_cast<const std::uint32_t*>(nullptr), 0, 0};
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

struct Decoded {
    std::vector<char32_t> characters;
    std::vector<std::size_t> ends;  // byte offset after each character
};

// One line, known to be UTF-8, as characters and where each ends.
Decoded DecodeLine(std::string_view line) {
    Decoded out;
    for (std::size_t i = 0; i < line.size();) {
        const Utf8Char c = DecodeUtf8Char(line, i);
        i += c.length;
        out.characters.push_back(c.value);
        out.ends.push_back(i);
    }
    return out;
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
        const Utf8Char c = DecodeUtf8Char(bytes, i);
        if (!c.valid) return Refuse(load, WordListError::NotUtf8, lineNumber);
        if (c.value == u'\n' || (c.value == u'\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
            ++lineNumber;
        i += c.length;
    }

    auto own = std::make_shared<OwnWordList>();
    std::unordered_set<std::string_view> seen;
    std::vector<std::string_view> kept;  // into `bytes`
    int longest = 0;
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

        const Decoded decoded = DecodeLine(line);
        std::size_t first = 0;
        std::size_t last = decoded.characters.size();
        while (first < last && IsBlankCharacter(decoded.characters[first])) ++first;
        while (last > first && IsBlankCharacter(decoded.characters[last - 1])) --last;
        if (first == last) {
            ++load.blankLines;
            continue;
        }
        const std::size_t from = first == 0 ? 0 : decoded.ends[first - 1];
        const std::string_view word = line.substr(from, decoded.ends[last - 1] - from);
        std::u16string wide;
        for (std::size_t k = first; k < last; ++k) {
            const char32_t c = decoded.characters[k];
            if (IsControl(c)) return Refuse(load, WordListError::ControlCharacter, lineNumber);
            if (c >= 0x10000) {
                wide += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                wide += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                wide += static_cast<char16_t>(c);
            }
        }
        if (last - first > static_cast<std::size_t>(MaxOwnWordLength))
            return Refuse(load, WordListError::WordTooLong, lineNumber);
        if (!separator.empty() && wide.find(separator) != std::u16string::npos)
            return Refuse(load, WordListError::SeparatorInWord, lineNumber);
        if (!seen.insert(word).second) {
            ++load.duplicates;
            continue;
        }
        kept.push_back(word);
        ++load.words;
        longest = std::max(longest, static_cast<int>(wide.size()));
    }
    if (load.words < MinOwnListWords) return Refuse(load, WordListError::TooFewWords);

    own->text.reserve(bytes.size() + 1);
    own->starts.reserve(kept.size() + 1);
    for (const std::string_view word : kept) {
        own->starts.push_back(static_cast<std::uint32_t>(own->text.size()));
        own->text.append(word);
        own->text += '\n';
    }
    own->starts.push_back(static_cast<std::uint32_t>(own->text.size()));
    own->view = WordList(NextListId(), own->text.data(), own->starts.data(), load.words, longest);

    // A word that starts another sorts right before a word that starts with it.
    std::sort(kept.begin(), kept.end());
    for (std::size_t i = 1; i < kept.size() && !load.prefixes; ++i)
        load.prefixes = kept[i].starts_with(kept[i - 1]);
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
