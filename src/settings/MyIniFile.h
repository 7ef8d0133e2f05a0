#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kw {

// Decodes a UTF-16LE text file and splits it into lines: a leading byte-order mark FF FE is skipped, an odd
// trailing byte is ignored, and CR LF, LF and CR each end a line (a final line break adds no empty line).
// Code units are taken as they are; unpaired surrogates are kept.
std::vector<std::u16string> SplitUtf16LeLines(std::string_view bytes);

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
    // Loads the file when the name is not empty and the file can be read; otherwise starts empty.
    explicit TMemIniFile(std::filesystem::path file = {});
    virtual ~TMemIniFile() = default;

    TMemIniFile(const TMemIniFile&) = delete;
    TMemIniFile& operator=(const TMemIniFile&) = delete;

    const std::filesystem::path& FileName() const { return file_; }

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
    void WriteInteger(std::u16string_view section, std::u16string_view key, int value);
    // Any non-zero number is true; stored as "1" / "0".
    bool ReadBool(std::u16string_view section, std::u16string_view key, bool defaultValue) const;
    void WriteBool(std::u16string_view section, std::u16string_view key, bool value);

    bool SectionExists(std::u16string_view section) const;
    // Removes the section with all its entries; nothing happens when it is absent.
    void EraseSection(std::u16string_view section);

    // Writes the whole document to the file. The new content goes to a temporary file in the same folder,
    // which then replaces the file in one rename, so the old file stays whole when anything fails. Raises
    // kw::Exception when the file cannot be written; nothing is left behind then.
    virtual void UpdateFile();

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
    std::vector<Section> sections_;
    std::unordered_map<std::u16string, std::size_t> sectionIndex_;  // folded name -> live section
    std::size_t erasedCount_ = 0;
};

// The program's INI store: a TMemIniFile whose string values may hold line feeds, tabs and carriage
// returns. They are written as the two-character sequences "\n", "\t" and "\r", so that every value stays
// on one line, and turned back on every read. Nothing else is escaped; a value that itself contains a
// backslash followed by n, t or r therefore reads back with a control character in its place.
class TMyIniFile : public TMemIniFile {
public:
    explicit TMyIniFile(std::filesystem::path file = {});

    std::u16string ReadString(std::u16string_view section, std::u16string_view key,
                              std::u16string_view defaultValue) const override;
    void WriteString(std::u16string_view section, std::u16string_view key,
                     std::u16string_view value) override;
    void ReadSections(std::u16string_view prefix, std::vector<std::u16string>& list) const override;
};

}  // namespace kw
