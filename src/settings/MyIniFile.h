#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "support/IoResult.h"
#include "support/Seam.h"

namespace kw {

// How stores read their files: ReadFileBytes (support/FileAccess.h), or a test's reader while its guard
// lasts (null: ReadFileBytes).
using FileReader = IoValue<std::string> (*)(const std::filesystem::path&);
SeamGuard ReplaceFileReader(FileReader reader);

// An in-memory INI document: an ordered list of sections, each an ordered list of entries. Section names
// and keys match without regard to (ASCII) letter case. Loaded in one piece, changed in memory, written
// back in one piece by UpdateFile only.
//
// Parsing (file or SetStrings): lines are trimmed of every character up to U+0020; empty lines and lines
// starting with ';' are skipped; "[name]" opens a section (name trimmed); lines before the first section
// are skipped; "key=value" splits at the first '=' with both sides trimmed. A line without '=' is kept and
// written back as it is but is never found as a key. When a key repeats within a section, the last value
// counts (it replaces the earlier one in place); when a section name repeats, the last section of that
// name replaces the earlier one entirely.
//
// Written form: UTF-16LE with the byte-order mark, every line ended by CR LF; per section "[name]", one
// line per entry, then one empty line.
class TMemIniFile {
public:
    // Loads the file when the name is not empty and the file can be read (see SplitTextFileLines in
    // support/TextFile.h for the encodings); otherwise starts empty. Never raises for a file it cannot
    // read: see LoadResult.
    explicit TMemIniFile(std::filesystem::path file = {});
    virtual ~TMemIniFile() = default;

    TMemIniFile(const TMemIniFile&) = delete;
    TMemIniFile& operator=(const TMemIniFile&) = delete;

    const std::filesystem::path& FileName() const { return file_; }
    // A failure when the file exists but could not be read (with the reason); the document then starts
    // empty and UpdateFile refuses to replace the file, whose content is unknown.
    const IoResult& LoadResult() const { return load_; }
    // Whether UpdateFile could put a file there now: it was read (or is absent) and is not read-only,
    // and an absent file's folder takes a new one. Asked once, to say so before changes are lost; a
    // full disk shows only when the file is written.
    bool FileCanBeWritten() const;

    // Replaces the whole document by the parsed lines.
    void SetStrings(const std::vector<std::u16string>& lines);
    // The document in its written form, one text per line (without line ends).
    std::vector<std::u16string> GetStrings() const;

    // The stored value, or defaultValue when the section or key is absent.
    virtual std::u16string ReadString(std::u16string_view section, std::u16string_view key,
                                      std::u16string_view defaultValue) const;
    // Replaces the value of an existing key in place, else appends the key (and the section first).
    virtual void WriteString(std::u16string_view section, std::u16string_view key, std::u16string_view value);
    // Clears list and fills it with the names of the sections that begin with prefix (letter case ignored),
    // in document order.
    virtual void ReadSections(std::u16string_view prefix, std::vector<std::u16string>& list) const;

    // Decimal, or hexadecimal when the text is longer than two characters and starts with "0x"/"0X"; a
    // missing key or a text that is not a 32-bit number gives defaultValue.
    int ReadInteger(std::u16string_view section, std::u16string_view key, int defaultValue) const;
    // The number a stored text holds by the rules of ReadInteger, or nothing.
    static std::optional<int> ParseInteger(std::u16string_view text);
    void WriteInteger(std::u16string_view section, std::u16string_view key, int value);
    // Any non-zero number is true; stored as "1" / "0".
    bool ReadBool(std::u16string_view section, std::u16string_view key, bool defaultValue) const;
    void WriteBool(std::u16string_view section, std::u16string_view key, bool value);

    bool SectionExists(std::u16string_view section) const;
    // Removes the section with all its entries; nothing happens when it is absent.
    void EraseSection(std::u16string_view section);

    // Writes the whole document to the file as UTF-16LE. The new content goes to a temporary file in the
    // same folder, which then replaces the file in one rename, so the old file stays whole when anything
    // fails. When the folder refuses the temporary file (a read-only program folder) but the file itself
    // is writable, the file is rewritten in place instead. Raises kw::Exception when the file cannot be
    // written (nothing is left behind then) and when it could not be read at construction.
    virtual void UpdateFile();

protected:
    // Runs after every load (file or SetStrings) with the new document in place.
    virtual void Loaded() {}
    // The stored text of a key as it stands in the file, without any unescaping; null when absent.
    const std::u16string* RawValue(std::u16string_view section, std::u16string_view key) const;
    // Calls change with every stored value (entries without '=' are left out).
    void ForEachValue(const std::function<void(std::u16string& value)>& change);

private:
    struct Entry {
        std::u16string key;  // for a line without '=', the whole line
        std::u16string value;
        bool hasValue = true;
    };
    struct Section {
        std::u16string name;
        std::vector<Entry> entries;
        std::unordered_map<std::u16string, std::size_t> keyIndex;  // folded key -> entry
        bool erased = false;  // left in place until the next compaction, so that erasing stays cheap
    };

    const Section* FindSection(std::u16string_view name) const;
    Section& SectionForWrite(std::u16string_view name);
    void DropSection(std::size_t index);
    void Compact();

    std::filesystem::path file_;
    IoResult load_;
    std::vector<Section> sections_;
    std::unordered_map<std::u16string, std::size_t> sectionIndex_;  // folded name -> live section
    std::size_t erasedCount_ = 0;
};

// The program's INI store: a TMemIniFile whose string values may hold any text, kept on one line of the
// file by an escaping of values in one of two forms, told apart by the marker key FormatVersion in [MAIN]:
//
// - Legacy form (no marker, or a value below 2; the language files, settings files of earlier versions):
//   line feed, tab and carriage return are written as "\n", "\t", "\r" and every such sequence is turned
//   back on reading, the default too. A backslash is stored as it is, so a value that itself holds a
//   backslash followed by n, t or r reads back with a control character there.
// - Reversible form (FormatVersion=2): "\\" for a backslash, "\n", "\t", "\r", "\uHHHH" for any other
//   character below U+0020 and for a space at either end of the value, so every text reads back exactly.
//   A backslash followed by anything else is kept as it stands. The default is returned unchanged.
//
// A loaded document keeps the form its marker names. UpdateFile always writes the reversible form with
// its marker: a legacy document is converted first, each value keeping what the legacy reading gave.
class TMyIniFile : public TMemIniFile {
public:
    static constexpr std::u16string_view FormatSection = u"MAIN";
    static constexpr std::u16string_view FormatKey = u"FormatVersion";
    static constexpr int ReversibleFormat = 2;

    explicit TMyIniFile(std::filesystem::path file = {});

    bool Reversible() const { return reversible_; }
    // Converts a legacy document to the reversible form (every value keeps what the legacy reading gave);
    // nothing happens when it is in that form already. Values written afterwards come back exactly.
    void UseReversibleEscaping();

    // Escapes a value for the reversible form, and the reverse.
    static std::u16string EscapeReversible(std::u16string_view value);
    static std::u16string UnescapeReversible(std::u16string_view stored);
    // The legacy form's reading.
    static std::u16string UnescapeLegacy(std::u16string_view stored);

    std::u16string ReadString(std::u16string_view section, std::u16string_view key,
                              std::u16string_view defaultValue) const override;
    void WriteString(std::u16string_view section, std::u16string_view key,
                     std::u16string_view value) override;
    void ReadSections(std::u16string_view prefix, std::vector<std::u16string>& list) const override;
    void UpdateFile() override;

protected:
    void Loaded() override;

private:
    bool reversible_ = false;
};

}  // namespace kw
