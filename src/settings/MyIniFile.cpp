/*
 * Parses INI text into ordered sections and entries, answers lookups through hash maps of folded
 * names, and writes the whole document back through a temporary file. Loading runs from the
 * installed reader through SetStrings, which ends by calling the Loaded hook; there the derived
 * store reads its marker to learn which escaping the values use. Reads and writes go through the
 * section index and then the section's key index, both holding positions in vectors, so whatever
 * moves elements must keep the indexes in step. Erased sections stay as emptied slots until
 * Compact rebuilds the list. The derived store escapes and unescapes values around the base calls
 * and converts a legacy document before it is written.
 */
#include "settings/MyIniFile.h"

#include <cstdint>
#include <system_error>
#include <utility>

#include "support/AtomicFile.h"
#include "support/Error.h"
#include "support/FileAccess.h"
#include "support/StringHelpers.h"
#include "support/TextFile.h"

namespace kw {

namespace {

std::u16string_view Trim(std::u16string_view s) {
    return TrimBlanks(s);
}

// Folded text serves only for matching; entries and sections keep the spelling they were given.
// Letters outside ASCII are not folded, so names that differ in the case of such a letter are
// different names.
std::u16string Fold(std::u16string_view s) {
    std::u16string out(s);
    for (char16_t& c : out) c = AsciiLower(c);
    return out;
}

// Builds the result in a second string, so inserted text is not searched again. The text searched
// for must not be empty, since the position would then stop advancing.
void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
    if (text.find(from) == std::u16string::npos) return;
    std::u16string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    for (std::size_t hit; (hit = text.find(from, pos)) != std::u16string::npos; pos = hit + from.size()) {
        out.append(text, pos, hit - pos);
        out.append(to);
    }
    out.append(text, pos);
    text = std::move(out);
}

// The integer rules of the store: "0x"/"0X" with more text is hexadecimal (up to 32 bits, taken as a
// signed 32-bit pattern), anything else an optionally signed decimal in the 32-bit range.
bool ParseStoredInteger(std::u16string_view text, int& result) {
    // "0x" alone has just two characters and goes to the decimal parser.
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        unsigned long long value = 0;
        for (std::size_t i = 2; i < text.size(); ++i) {
            const int digit = HexDigitValue(text[i]);
            if (digit < 0) return false;
            value = value * 16 + static_cast<unsigned>(digit);
            // Checked after each digit, so the 64-bit accumulator cannot wrap however long the
            // text is, and leading zeros do no harm. "0xFFFFFFFF" passes and becomes -1 below;
            // "0x100000000" is refused.
            if (value > 0xFFFFFFFFull) return false;
        }
        result = static_cast<int>(static_cast<std::uint32_t>(value));
        return true;
    }
    const std::optional<int> value = ParseDecimalInt(text);
    if (!value) return false;
    result = *value;
    return true;
}

std::string EncodeUtf16Le(const std::vector<std::u16string>& lines) {
    // Counts the byte-order mark as one unit and CR LF as two per line: a single line "[A]" makes
    // 1 + 3 + 2 = 6 units, or 12 bytes.
    std::size_t units = 1;
    for (const auto& line : lines) units += line.size() + 2;
    std::string bytes;
    bytes.reserve(units * 2);
    AppendUtf16Le(bytes, u"\uFEFF");
    for (const auto& line : lines) {
        AppendUtf16Le(bytes, line);
        AppendUtf16Le(bytes, u"\r\n");
    }
    return bytes;
}

// Returns the slot by reference so that ReplaceFileReader can hand it to the guard. The
// constructor looks at it once per load, so a change affects only documents constructed
// afterwards.
FileReader& InstalledReader() {
    static FileReader reader = nullptr;
    return reader;
}

[[noreturn]] void RaiseWriteError(const std::filesystem::path& file, const std::string& reason) {
    throw Exception(std::string_view("Cannot create file \"" + file.string() + "\". " + reason));
}

// A file the user has made read-only stays as it is, as it would if it were written in place.
bool MayReplace(const std::filesystem::path& file) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    // A missing file, or one whose status cannot be had, is no reason to refuse here; the attempt
    // to write settles it.
    if (ec || !std::filesystem::exists(status)) return true;
    return IsWritableFile(file);
}

IoResult WriteFileReplacing(const std::filesystem::path& file, const std::string& bytes) {
    if (file.empty()) return IoResult::Failure("No file name.");
    // Must come before the rename, which depends on the folder's rights and could replace a file
    // that is itself read-only.
    if (!MayReplace(file)) return IoResult::Failure("The file is read-only.");
    // Written beside the old file and renamed over it: a failure leaves the old file as it was.
    AtomicFile out(file, 0644, AtomicFile::Rights::KeepExisting);
    std::error_code ec;
    if (!out.IsOpen() && std::filesystem::is_regular_file(file, ec)) {
        // The folder refuses new files (a read-only program folder) but the file itself is writable.
        return RewriteFileInPlace(file, bytes);
    }
    if (IoResult written = out.Write(bytes); !written.ok()) return written;
    return out.Commit();
}

}  // namespace

SeamGuard ReplaceFileReader(FileReader reader) {
    return SeamGuard(InstalledReader(), reader);
}

TMemIniFile::TMemIniFile(std::filesystem::path file) : file_(std::move(file)) {
    try {
        const FileReader reader = InstalledReader();
        const IoValue<std::string> content = reader ? reader(file_) : ReadFileBytes(file_);
        if (!content.ok()) {
            load_ = IoResult::Failure(content.message());
            return;
        }
        // Empty content skips the parser and leaves an empty document with a successful load, so
        // it may still be written.
        if (!content.value().empty()) SetStrings(SplitTextFileLines(content.value()));
    } catch (const std::exception& e) {  // out of memory for a huge file, for one
        // SetStrings may have stopped halfway. The partial document is dropped, and the failure
        // recorded below keeps UpdateFile from putting it over the real file.
        sections_.clear();
        sectionIndex_.clear();
        erasedCount_ = 0;
        load_ = IoResult::Failure(e.what());
    }
}

void TMemIniFile::SetStrings(const std::vector<std::u16string>& lines) {
    sections_.clear();
    sectionIndex_.clear();
    erasedCount_ = 0;
    Section* current = nullptr;
    for (const auto& raw : lines) {
        const std::u16string_view line = Trim(raw);
        if (line.empty() || line.front() == u';') continue;
        // The test needs both brackets, so "[x] ; note" is not a header: having no '=', it is kept
        // as a plain line of the current section. "[]" opens a section with an empty name.
        if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
            std::u16string name(Trim(line.substr(1, line.size() - 2)));
            // A repeated section name supersedes the earlier section as a whole.
            const auto [it, isNew] = sectionIndex_.try_emplace(Fold(name), sections_.size());
            // The index is pointed at the slot the new section is about to take, so this must
            // precede the push_back. For [A], [B], [a] the entry "a" moves from 0 to 2, and after
            // compaction the order is B, a.
            if (!isNew) {
                DropSection(it->second);
                it->second = sections_.size();
            }
            sections_.push_back(Section{std::move(name), {}, {}, false});
            // Taken anew after each push_back, because growing the vector may move the sections
            // and leave the old pointer dangling.
            current = &sections_.back();
            continue;
        }
        if (!current) continue;
        const std::size_t eq = line.find(u'=');
        if (eq == std::u16string_view::npos) {
            // Not entered in keyIndex, yet it takes up a position. The lines "note", "K=1", "k=2"
            // give two entries, with "k" indexed at 1; that entry keeps the spelling "K" and ends
            // with the value "2".
            current->entries.push_back(Entry{std::u16string(line), {}, false});
            continue;
        }
        std::u16string key(Trim(line.substr(0, eq)));
        std::u16string value(Trim(line.substr(eq + 1)));
        const auto [it, isNew] = current->keyIndex.try_emplace(Fold(key), current->entries.size());
        if (isNew)
            current->entries.push_back(Entry{std::move(key), std::move(value), true});
        else
            current->entries[it->second].value = std::move(value);
    }
    // Loaded comes last, since an override looks up values in the finished document.
    Compact();
    Loaded();
}

std::vector<std::u16string> TMemIniFile::GetStrings() const {
    std::vector<std::u16string> lines;
    for (const auto& section : sections_) {
        if (section.erased) continue;
        lines.push_back(u"[" + section.name + u"]");
        for (const auto& entry : section.entries)
            lines.push_back(entry.hasValue ? entry.key + u"=" + entry.value : entry.key);
        lines.emplace_back();
    }
    return lines;
}

// The pointer leads into the entry itself and holds only until the document is next changed. A key
// stored as "k=" gives a pointer to an empty text, not null, so ReadString returns that empty text
// instead of the default.
const std::u16string* TMemIniFile::RawValue(std::u16string_view section, std::u16string_view key) const {
    if (const Section* s = FindSection(section)) {
        const auto it = s->keyIndex.find(Fold(key));
        if (it != s->keyIndex.end()) return &s->entries[it->second].value;
    }
    return nullptr;
}

void TMemIniFile::ForEachValue(const std::function<void(std::u16string& value)>& change) {
    for (auto& section : sections_)
        for (auto& entry : section.entries)
            if (entry.hasValue) change(entry.value);
}

// The index lists live sections only, so no check of the erased flag is needed.
const TMemIniFile::Section* TMemIniFile::FindSection(std::u16string_view name) const {
    const auto it = sectionIndex_.find(Fold(name));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

// The reference is good until another section is added or the list is compacted. A name that was
// erased earlier gets a new section at the end, not its old place.
TMemIniFile::Section& TMemIniFile::SectionForWrite(std::u16string_view name) {
    const auto [it, isNew] = sectionIndex_.try_emplace(Fold(name), sections_.size());
    if (isNew) sections_.push_back(Section{std::u16string(name), {}, {}, false});
    return sections_[it->second];
}

// Leaves the slot in place so that the positions of the other sections stay valid. The caller must
// redirect or remove the index entry that still leads here.
void TMemIniFile::DropSection(std::size_t index) {
    Section& s = sections_[index];
    s.erased = true;
    s.entries = {};
    s.keyIndex = {};
    ++erasedCount_;
}

void TMemIniFile::Compact() {
    if (erasedCount_ == 0) return;
    std::vector<Section> kept;
    kept.reserve(sections_.size() - erasedCount_);
    for (auto& s : sections_)
        if (!s.erased) kept.push_back(std::move(s));
    // Positions have shifted, so the whole section index is rebuilt. Live names are unique when
    // folded, so no emplace is turned away.
    sections_ = std::move(kept);
    sectionIndex_.clear();
    for (std::size_t i = 0; i < sections_.size(); ++i) sectionIndex_.emplace(Fold(sections_[i].name), i);
    erasedCount_ = 0;
}

std::u16string TMemIniFile::ReadString(std::u16string_view section, std::u16string_view key,
                                       std::u16string_view defaultValue) const {
    const std::u16string* value = RawValue(section, key);
    return value ? *value : std::u16string(defaultValue);
}

void TMemIniFile::WriteString(std::u16string_view section, std::u16string_view key,
                              std::u16string_view value) {
    Section& s = SectionForWrite(section);
    const auto [it, isNew] = s.keyIndex.try_emplace(Fold(key), s.entries.size());
    if (isNew)
        s.entries.push_back(Entry{std::u16string(key), std::u16string(value), true});
    else
        s.entries[it->second].value.assign(value);
}

void TMemIniFile::ReadSections(std::u16string_view prefix, std::vector<std::u16string>& list) const {
    list.clear();
    const std::u16string folded = Fold(prefix);
    for (const auto& section : sections_)
        if (!section.erased && section.name.size() >= prefix.size() &&
            Fold(section.name.substr(0, prefix.size())) == folded)
            list.push_back(section.name);
}

std::optional<int> TMemIniFile::ParseInteger(std::u16string_view text) {
    int value;
    return ParseStoredInteger(text, value) ? std::optional<int>(value) : std::nullopt;
}

// ReadString is virtual, so in a derived store the text is unescaped before it is parsed.
int TMemIniFile::ReadInteger(std::u16string_view section, std::u16string_view key, int defaultValue) const {
    int value;
    return ParseStoredInteger(ReadString(section, key, u""), value) ? value : defaultValue;
}

void TMemIniFile::WriteInteger(std::u16string_view section, std::u16string_view key, int value) {
    WriteString(section, key, ToU16(value));
}

// The default travels as 1 or 0, so a text that is not a number, such as "yes", also yields the
// default.
bool TMemIniFile::ReadBool(std::u16string_view section, std::u16string_view key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TMemIniFile::WriteBool(std::u16string_view section, std::u16string_view key, bool value) {
    WriteString(section, key, value ? u"1" : u"0");
}

bool TMemIniFile::SectionExists(std::u16string_view section) const {
    return FindSection(section) != nullptr;
}

void TMemIniFile::EraseSection(std::u16string_view section) {
    const auto it = sectionIndex_.find(Fold(section));
    if (it == sectionIndex_.end()) return;
    DropSection(it->second);
    sectionIndex_.erase(it);
    // Compacting costs a pass over all sections, so it waits until more than half the slots are
    // dead. With 100 sections the 65th erasure triggers it and leaves 35; with 200 it is the
    // 101st.
    if (erasedCount_ > 64 && erasedCount_ > sections_.size() / 2) Compact();
}

bool TMemIniFile::FileCanBeWritten() const {
    if (!load_.ok() || file_.empty()) return false;
    std::error_code ec;
    if (std::filesystem::exists(file_, ec))
        return std::filesystem::is_regular_file(file_, ec) && MayReplace(file_);
    // The writer's own first step, undone: its temporary file is removed when it is not committed.
    const AtomicFile probe(file_, 0644, AtomicFile::Rights::KeepExisting);
    return probe.IsOpen();
}

// The document is not changed by writing, so after a failure the call can be repeated.
void TMemIniFile::UpdateFile() {
    // What a file that could not be read holds is unknown: it is never replaced by this document.
    if (!load_.ok()) RaiseWriteError(file_, "The file could not be read (" + load_.message() + ").");
    if (IoResult written = WriteFileReplacing(file_, EncodeUtf16Le(GetStrings())); !written.ok())
        RaiseWriteError(file_, written.message());
}

TMyIniFile::TMyIniFile(std::filesystem::path file) : TMemIniFile(std::move(file)) {
    Loaded();  // the base constructor's load could not reach this class
}

// Uses the raw text because the escaping is not known until this has run. A missing or non-numeric
// marker means legacy, and a version above 2 counts as reversible too.
void TMyIniFile::Loaded() {
    const std::u16string* marker = RawValue(FormatSection, FormatKey);
    int version = 0;
    reversible_ = marker && ParseStoredInteger(Trim(*marker), version) && version >= ReversibleFormat;
}

// The flag must change together with the values: a second conversion would double the backslashes
// again, and reading with the wrong flag would garble them. The marker is left to UpdateFile.
void TMyIniFile::UseReversibleEscaping() {
    if (reversible_) return;
    ForEachValue([](std::u16string& value) { value = EscapeReversible(UnescapeLegacy(value)); });
    reversible_ = true;
}

std::u16string TMyIniFile::EscapeReversible(std::u16string_view value) {
    static constexpr char16_t hex[] = u"0123456789ABCDEF";
    std::u16string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char16_t c = value[i];
        switch (c) {
            case u'\\':
                out += u"\\\\";
                continue;
            case u'\n':
                out += u"\\n";
                continue;
            case u'\t':
                out += u"\\t";
                continue;
            case u'\r':
                out += u"\\r";
                continue;
            default:
                break;
        }
        // Loading trims every character up to U+0020 from both ends of a value.
        if (c < u' ' || (c == u' ' && (i == 0 || i + 1 == value.size()))) {
            out += u"\\u";
            // Takes four bits at a time from the top, so a space (0x20) gives the digits 0020.
            for (int shift = 12; shift >= 0; shift -= 4) out += hex[(c >> shift) & 0xF];
            continue;
        }
        out += c;
    }
    return out;
}

std::u16string TMyIniFile::UnescapeReversible(std::u16string_view stored) {
    std::u16string out;
    out.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const char16_t c = stored[i];
        // A backslash that ends the text has nothing to combine with and is kept.
        if (c != u'\\' || i + 1 == stored.size()) {
            out += c;
            continue;
        }
        const char16_t next = stored[i + 1];
        if (next == u'\\' || next == u'n' || next == u't' || next == u'r') {
            out += next == u'n' ? u'\n' : next == u't' ? u'\t' : next == u'r' ? u'\r' : u'\\';
            ++i;
            continue;
        }
        unsigned code = 0;
        bool isCode = next == u'u' && i + 5 < stored.size();
        for (std::size_t k = i + 2; isCode && k < i + 6; ++k) {
            const int digit = HexDigitValue(stored[k]);
            isCode = digit >= 0;
            code = code * 16 + static_cast<unsigned>(digit);
        }
        if (isCode) {
            out += static_cast<char16_t>(code);
            i += 5;
            continue;
        }
        out += c;  // an unknown sequence stays as it stands
    }
    return out;
}

// The order of the three passes does not matter: each puts in a control character, which cannot
// form a new sequence with its neighbours.
std::u16string TMyIniFile::UnescapeLegacy(std::u16string_view stored) {
    std::u16string value(stored);
    ReplaceAll(value, u"\\n", u"\n");
    ReplaceAll(value, u"\\t", u"\t");
    ReplaceAll(value, u"\\r", u"\r");
    return value;
}

std::u16string TMyIniFile::ReadString(std::u16string_view section, std::u16string_view key,
                                      std::u16string_view defaultValue) const {
    if (!reversible_) return UnescapeLegacy(TMemIniFile::ReadString(section, key, defaultValue));
    // Asks for the raw value because the base ReadString does not tell a stored text from the
    // default. Unescaping the default would turn a doubled backslash in it into one.
    const std::u16string* stored = RawValue(section, key);
    return stored ? UnescapeReversible(*stored) : std::u16string(defaultValue);
}

void TMyIniFile::WriteString(std::u16string_view section, std::u16string_view key,
                             std::u16string_view value) {
    if (reversible_) {
        TMemIniFile::WriteString(section, key, EscapeReversible(value));
        return;
    }
    std::u16string escaped(value);
    ReplaceAll(escaped, u"\n", u"\\n");
    ReplaceAll(escaped, u"\t", u"\\t");
    ReplaceAll(escaped, u"\r", u"\\r");
    TMemIniFile::WriteString(section, key, escaped);
}

// Section names are not escaped in either form, so the base result needs no conversion.
void TMyIniFile::ReadSections(std::u16string_view prefix, std::vector<std::u16string>& list) const {
    TMemIniFile::ReadSections(prefix, list);
}

void TMyIniFile::UpdateFile() {
    // After a failed load the base call below raises, so the document is left unconverted.
    if (LoadResult().ok()) {
        UseReversibleEscaping();
        // Every file written from now on names its form.
        TMemIniFile::WriteString(FormatSection, FormatKey, ToU16(ReversibleFormat));
    }
    TMemIniFile::UpdateFile();
}

}  // namespace kw
