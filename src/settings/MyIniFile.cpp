#include "settings/MyIniFile.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "support/AtomicFile.h"
#include "support/Error.h"
#include "support/Text.h"

#if __has_include(<unistd.h>)
#include <fcntl.h>
#include <unistd.h>
#define KW_HAVE_POSIX_FILES 1
#endif

namespace kw {

namespace {

bool IsBlank(char16_t c) {
    return c <= u' ';
}

std::u16string_view Trim(std::u16string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::u16string Fold(std::u16string_view s) {
    std::u16string out(s);
    for (char16_t& c : out) c = AsciiLower(c);
    return out;
}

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

bool HexDigit(char16_t c, unsigned& v) {
    if (c >= u'0' && c <= u'9') return v = c - u'0', true;
    if (c >= u'a' && c <= u'f') return v = c - u'a' + 10, true;
    if (c >= u'A' && c <= u'F') return v = c - u'A' + 10, true;
    return false;
}

// The integer rules of the store: "0x"/"0X" with more text is hexadecimal (up to 32 bits, taken as a
// signed 32-bit pattern), anything else an optionally signed decimal in the 32-bit range.
bool ParseStoredInteger(std::u16string_view text, int& result) {
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        unsigned long long value = 0;
        for (std::size_t i = 2; i < text.size(); ++i) {
            unsigned digit;
            if (!HexDigit(text[i], digit)) return false;
            value = value * 16 + digit;
            if (value > 0xFFFFFFFFull) return false;
        }
        result = static_cast<int>(static_cast<std::uint32_t>(value));
        return true;
    }
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    if (i == text.size()) return false;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return false;
        value = value * 10 + (text[i] - u'0');
        if (value > 2147483648LL) return false;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) return false;
    result = static_cast<int>(value);
    return true;
}

std::string EncodeUtf16Le(const std::vector<std::u16string>& lines) {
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

std::string ReadAllBytes(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return {};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

[[noreturn]] void RaiseWriteError(const std::filesystem::path& file, const std::string& reason) {
    throw Exception(std::string_view("Cannot create file \"" + file.string() + "\". " + reason));
}

// A file the user has made read-only stays as it is, as it would if it were written in place.
bool MayReplace(const std::filesystem::path& file) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) return true;
#ifdef KW_HAVE_POSIX_FILES
    return ::access(file.c_str(), W_OK) == 0;
#else
    return (status.permissions() & std::filesystem::perms::owner_write) != std::filesystem::perms::none;
#endif
}

void WriteFileReplacing(const std::filesystem::path& file, const std::string& bytes) {
    if (file.empty()) RaiseWriteError(file, "No file name.");
    if (!MayReplace(file)) RaiseWriteError(file, "The file is read-only.");
    // Written beside the old file and renamed over it: a failure leaves the old file as it was.
    AtomicFile out(file, 0644, AtomicFile::Rights::KeepExisting);
    if (!out.Write(bytes) || !out.Commit()) RaiseWriteError(file, out.Error());
}

}  // namespace

std::vector<std::u16string> SplitUtf16LeLines(std::string_view bytes) {
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE)
        bytes.remove_prefix(2);
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string::npos) {
            lines.emplace_back(text, start);
            break;
        }
        lines.emplace_back(text, start, end - start);
        start = end + 1;
        if (text[end] == u'\r' && start < text.size() && text[start] == u'\n') ++start;
    }
    return lines;
}

TMemIniFile::TMemIniFile(std::filesystem::path file) : file_(std::move(file)) {
    const std::string bytes = ReadAllBytes(file_);
    if (!bytes.empty()) SetStrings(SplitUtf16LeLines(bytes));
}

void TMemIniFile::SetStrings(const std::vector<std::u16string>& lines) {
    sections_.clear();
    sectionIndex_.clear();
    erasedCount_ = 0;
    Section* current = nullptr;
    for (const auto& raw : lines) {
        const std::u16string_view line = Trim(raw);
        if (line.empty() || line.front() == u';') continue;
        if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
            std::u16string name(Trim(line.substr(1, line.size() - 2)));
            // A repeated section name supersedes the earlier section as a whole.
            const auto [it, isNew] = sectionIndex_.try_emplace(Fold(name), sections_.size());
            if (!isNew) {
                DropSection(it->second);
                it->second = sections_.size();
            }
            sections_.push_back(Section{std::move(name), {}, {}, false});
            current = &sections_.back();
            continue;
        }
        if (!current) continue;
        const std::size_t eq = line.find(u'=');
        if (eq == std::u16string_view::npos) {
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
    Compact();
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

const TMemIniFile::Section* TMemIniFile::FindSection(std::u16string_view name) const {
    const auto it = sectionIndex_.find(Fold(name));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

TMemIniFile::Section& TMemIniFile::SectionForWrite(std::u16string_view name) {
    const auto [it, isNew] = sectionIndex_.try_emplace(Fold(name), sections_.size());
    if (isNew) sections_.push_back(Section{std::u16string(name), {}, {}, false});
    return sections_[it->second];
}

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
    sections_ = std::move(kept);
    sectionIndex_.clear();
    for (std::size_t i = 0; i < sections_.size(); ++i) sectionIndex_.emplace(Fold(sections_[i].name), i);
    erasedCount_ = 0;
}

std::u16string TMemIniFile::ReadString(std::u16string_view section, std::u16string_view key,
                                       std::u16string_view defaultValue) const {
    if (const Section* s = FindSection(section)) {
        const auto it = s->keyIndex.find(Fold(key));
        if (it != s->keyIndex.end()) return s->entries[it->second].value;
    }
    return std::u16string(defaultValue);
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

int TMemIniFile::ReadInteger(std::u16string_view section, std::u16string_view key, int defaultValue) const {
    int value;
    return ParseStoredInteger(ReadString(section, key, u""), value) ? value : defaultValue;
}

void TMemIniFile::WriteInteger(std::u16string_view section, std::u16string_view key, int value) {
    WriteString(section, key, ToU16(value));
}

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
    if (erasedCount_ > 64 && erasedCount_ > sections_.size() / 2) Compact();
}

void TMemIniFile::UpdateFile() {
    WriteFileReplacing(file_, EncodeUtf16Le(GetStrings()));
}

TMyIniFile::TMyIniFile(std::filesystem::path file) : TMemIniFile(std::move(file)) {}

std::u16string TMyIniFile::ReadString(std::u16string_view section, std::u16string_view key,
                                      std::u16string_view defaultValue) const {
    std::u16string value = TMemIniFile::ReadString(section, key, defaultValue);
    ReplaceAll(value, u"\\n", u"\n");
    ReplaceAll(value, u"\\t", u"\t");
    ReplaceAll(value, u"\\r", u"\r");
    return value;
}

void TMyIniFile::WriteString(std::u16string_view section, std::u16string_view key,
                             std::u16string_view value) {
    std::u16string escaped(value);
    ReplaceAll(escaped, u"\n", u"\\n");
    ReplaceAll(escaped, u"\t", u"\\t");
    ReplaceAll(escaped, u"\r", u"\\r");
    TMemIniFile::WriteString(section, key, escaped);
}

void TMyIniFile::ReadSections(std::u16string_view prefix, std::vector<std::u16string>& list) const {
    TMemIniFile::ReadSections(prefix, list);
}

}  // namespace kw
