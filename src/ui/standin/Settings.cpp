/*
 * Holds the program's settings as an INI document in memory. The constructor parses the whole file
 * into ordered sections, the getters and setters work on those, and the destructor writes
 * everything back as UTF-16LE, so a change reaches the disk only when the object is destroyed.
 * Typed getters fall back to a default when a value is absent or does not parse, and several also
 * check its range. Section and key names are matched without regard to ASCII case.
 */
#include "ui/standin/Settings.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "support/Text.h"
#include "support/UiLanguage.h"

namespace kw {

namespace {

// The carriage return is stripped at the end only, which is where it stands once a CR LF file has
// been split at line feeds.
std::u16string Trim(std::u16string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == u' ' || s[b] == u'\t')) ++b;
    while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t' || s[e - 1] == u'\r')) --e;
    return std::u16string(s.substr(b, e - b));
}

// Accepts an optional sign and decimal digits with blanks around them. Anything else, a lone sign
// included, returns false and leaves out unchanged.
bool ParseInt(std::u16string_view s, long long& out) {
    std::u16string t = Trim(s);
    if (t.empty()) return false;
    size_t i = 0;
    bool neg = false;
    if (t[0] == u'-' || t[0] == u'+') neg = t[i++] == u'-';
    if (i == t.size()) return false;
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < u'0' || t[i] > u'9') return false;
        v = v * 10 + (t[i] - u'0');
        // Tested after every digit, so v is at most 0xFFFFFFFF before the next multiplication by
        // ten and cannot overflow.
        if (v > 0xFFFFFFFFLL) return false;
    }
    out = neg ? -v : v;
    return true;
}

// Folds related language ids into one: 2060 becomes 1036, and 3076 becomes 2052. An id not in the
// table is returned as it is.
int MapUiLanguage(int id) {
    static const int map[][2] = {{1029, 1029}, {1033, 1033}, {1036, 1036}, {2060, 1036}, {1049, 1049},
                                 {1058, 1049}, {1059, 1049}, {1040, 1040}, {2064, 1040}, {1028, 2052},
                                 {2052, 2052}, {3076, 2052}, {4100, 2052}, {5124, 2052}, {2070, 2070},
                                 {1046, 2070}, {1041, 1041}};
    for (const auto& pair : map)
        if (pair[0] == id) return pair[1];
    return id;
}

}  // namespace

Settings::Settings(std::u16string path) : path_(std::move(path)) {
    std::ifstream in(ToUtf8(path_), std::ios::binary);
    // A file that cannot be opened leaves the document empty, so the getters answer with their
    // defaults.
    if (!in) return;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u16string text;
    // With the FF FE mark the file is read as little-endian pairs and an odd last byte is ignored;
    // without it the whole file is taken as UTF-8.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    } else {
        text = FromUtf8(bytes);
    }
    Section* current = nullptr;
    size_t pos = 0;
    // pos may equal the size, for an empty text or one ending in a line feed; that pass sees an
    // empty line, and pos = end + 1 then ends the loop.
    while (pos <= text.size()) {
        size_t end = text.find(u'\n', pos);
        if (end == std::u16string::npos) end = text.size();
        std::u16string line = Trim(std::u16string_view(text).substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line[0] == u';') continue;
        // One character cannot be both brackets, so the line has at least two here and size() - 2
        // does not wrap around.
        if (line.front() == u'[' && line.back() == u']') {
            sections_.push_back({line.substr(1, line.size() - 2), {}});
            // push_back may move the sections, so the pointer is taken anew after each one. While
            // it is null, keys standing before the first section are dropped.
            current = &sections_.back();
        } else if (size_t eq = line.find(u'='); eq != std::u16string::npos && current) {
            current->second.emplace_back(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
        }
    }
}

// Rebuilds the file from memory. Sections and keys keep their order, but comment lines and lines
// without = were not stored and so do not come back.
Settings::~Settings() {
    std::u16string text;
    for (const auto& [name, keys] : sections_) {
        text += u"[" + name + u"]\r\n";
        for (const auto& [key, value] : keys) text += key + u"=" + value + u"\r\n";
        text += u"\r\n";
    }
    std::ofstream out(ToUtf8(path_), std::ios::binary | std::ios::trunc);
    if (!out) return;  // a file that cannot be created is ignored
    // The same FF FE mark the constructor looks for, followed by the low byte of each unit first.
    out.put(static_cast<char>(0xFF)).put(static_cast<char>(0xFE));
    for (char16_t c : text) out.put(static_cast<char>(c & 0xFF)).put(static_cast<char>(c >> 8));
}

// Returns the first match when a section name is repeated. The pointer holds only until sections_
// gains or loses an element.
Settings::Section* Settings::Find(std::u16string_view section) {
    for (auto& s : sections_)
        if (EqualsIgnoreAsciiCase(s.first, section)) return &s;
    return nullptr;
}

const std::u16string* Settings::Value(std::u16string_view section, std::u16string_view key) {
    if (Section* s = Find(section))
        for (const auto& kv : s->second)
            if (EqualsIgnoreAsciiCase(kv.first, key)) return &kv.second;
    return nullptr;
}

int Settings::ReadInt(std::u16string_view section, std::u16string_view key, int def) {
    long long v = 0;
    const std::u16string* s = Value(section, key);
    // The range is checked before narrowing: 4000000000 passes ParseInt but exceeds INT32_MAX, so
    // def is returned.
    return s && ParseInt(*s, v) && v >= INT32_MIN && v <= INT32_MAX ? static_cast<int>(v) : def;
}

bool Settings::ReadBool(std::u16string_view section, std::u16string_view key, bool def) {
    // Any integer but 0 counts as true. A word such as "true" does not parse and gives the
    // default.
    return ReadInt(section, key, def ? 1 : 0) != 0;
}

std::u16string Settings::ReadString(std::u16string_view section, std::u16string_view key,
                                    std::u16string_view def) {
    const std::u16string* s = Value(section, key);
    return s ? *s : std::u16string(def);
}

// Changes the first matching key in place, so it keeps its position in the file; a new key or
// section goes to the end.
void Settings::Write(std::u16string_view section, std::u16string_view key, std::u16string value) {
    Section* s = Find(section);
    if (!s) {
        sections_.push_back({std::u16string(section), {}});
        s = &sections_.back();
    }
    for (auto& kv : s->second)
        if (EqualsIgnoreAsciiCase(kv.first, key)) {
            kv.second = std::move(value);
            return;
        }
    s->second.emplace_back(std::u16string(key), std::move(value));
}

void Settings::WriteInt(std::u16string_view section, std::u16string_view key, long long value) {
    Write(section, key, ToU16(value));
}

void Settings::EraseSection(std::u16string_view section) {
    // Removes all sections of that name, not just the first one that Find would return.
    std::erase_if(sections_, [&](const Section& s) { return EqualsIgnoreAsciiCase(s.first, section); });
}

int Settings::GetLanguage() {
    int id = ReadInt(u"MAIN", u"Language", -1);
    // A negative stored id counts as none, and the user's system language is used instead, folded
    // by MapUiLanguage.
    return id >= 0 ? id : MapUiLanguage(UserDefaultUILanguage());
}
void Settings::SetLanguage(int langId) { WriteInt(u"MAIN", u"Language", langId); }

void Settings::SaveMainPosition(int left, int top) {
    WriteInt(u"MAIN", u"Left", left);
    WriteInt(u"MAIN", u"Top", top);
}

void Settings::GetMainPosition(const ScreenRect& screen, int width, int height, int& left, int& top) {
    left = ReadInt(u"MAIN", u"Left", -1);
    top = ReadInt(u"MAIN", u"Top", -1);
    // A missing, negative or too large coordinate is replaced by the centred one. With a screen
    // 1920 wide starting at 0 and a window of 400, left becomes (1920 - 400) / 2 + 0 = 760.
    if (left < 0 || left > screen.width) left = (screen.width - width) / 2 + screen.left;
    if (top < 0 || top > screen.height) top = (screen.height - height) / 2 + screen.top;
}

bool Settings::GetStayOnTop() { return ReadBool(u"MAIN", u"StayOnTop", true); }
void Settings::SetStayOnTop(bool value) { WriteInt(u"MAIN", u"StayOnTop", value); }
bool Settings::GetClearClipboard() { return ReadBool(u"MAIN", u"ClearClipboard", false); }
void Settings::SetClearClipboard(bool value) { WriteInt(u"MAIN", u"ClearClipboard", value); }

int Settings::GetSimpleLength() {
    // The spelling of the key must match the one in SetSimpleLength, because the two methods meet
    // only through it. A length outside 1 to 1024 reads as 8.
    int v = ReadInt(u"SIMPLE", u"Lenght", -1);
    return v >= 1 && v <= 1024 ? v : 8;
}
void Settings::SetSimpleLength(int length) { WriteInt(u"SIMPLE", u"Lenght", length); }

// Here special comes before digits, while SaveSimpleCharClasses takes digits first. All are bool,
// so the compiler does not notice a mix-up at a call.
void Settings::GetSimpleCharClasses(bool& lower, bool& upper, bool& special, bool& digits) {
    lower = ReadBool(u"SIMPLE", u"LowCase", true);
    upper = ReadBool(u"SIMPLE", u"UpCase", true);
    digits = ReadBool(u"SIMPLE", u"Digits", true);
    special = ReadBool(u"SIMPLE", u"SpecSymbols", true);
}
void Settings::SaveSimpleCharClasses(bool lower, bool upper, bool digits, bool special) {
    WriteInt(u"SIMPLE", u"LowCase", lower);
    WriteInt(u"SIMPLE", u"UpCase", upper);
    WriteInt(u"SIMPLE", u"Digits", digits);
    WriteInt(u"SIMPLE", u"SpecSymbols", special);
}
bool Settings::GetSimpleExclude() { return ReadBool(u"SIMPLE", u"Exclude", false); }
void Settings::SaveSimpleExclude(bool value) { WriteInt(u"SIMPLE", u"Exclude", value); }
std::u16string Settings::GetSimpleExcludedChars() {
    return ReadString(u"SIMPLE", u"ExclSymbols", DefaultExcludedChars());
}
void Settings::SaveSimpleExcludedChars(std::u16string_view text) {
    Write(u"SIMPLE", u"ExclSymbols", std::u16string(text));
}

int Settings::GetPronounceableLength() {
    int v = ReadInt(u"PRONOUNCEABLE", u"Lenght", -1);
    return v >= 1 && v <= 1024 ? v : 8;
}
void Settings::SetPronounceableLength(int length) { WriteInt(u"PRONOUNCEABLE", u"Lenght", length); }
int Settings::GetCaseMode() {
    int v = ReadInt(u"PRONOUNCEABLE", u"SymbCase", 0);
    return v >= 0 && v <= 2 ? v : 0;
}
void Settings::SaveCaseMode(int mode) { WriteInt(u"PRONOUNCEABLE", u"SymbCase", mode); }
bool Settings::GetUseSubstitution() { return ReadBool(u"PRONOUNCEABLE", u"UseSubst", false); }
void Settings::SaveUseSubstitution(bool value) { WriteInt(u"PRONOUNCEABLE", u"UseSubst", value); }
bool Settings::GetMultiSubstitution() { return ReadBool(u"PRONOUNCEABLE", u"MultiSubst", false); }
void Settings::SaveMultiSubstitution(bool value) { WriteInt(u"PRONOUNCEABLE", u"MultiSubst", value); }

// An absent or negative index becomes 0; there is no upper limit here, so the caller has to
// compare it with its own list.
int Settings::GetListMethod() { return std::max(ReadInt(u"LIST", u"Profile", -1), 0); }
void Settings::SaveListMethod(int index) { WriteInt(u"LIST", u"Profile", index); }
int Settings::GetListCount() {
    int v = ReadInt(u"LIST", u"Count", -1);
    // Zero is a valid stored count; 25 stands in for a missing or negative one.
    return v >= 0 ? v : 25;
}
void Settings::SetListCount(int count) { WriteInt(u"LIST", u"Count", count); }

// Depends on earlier calls: loadedNames_ remembers each name handed out, so reading the same
// profile twice gives no profile the second time unless ClearLoadedProfileNames is called between.
bool Settings::ReadProfile(int index, std::unique_ptr<PatternProfile>& profile) {
    profile.reset();
    // Index 0 reads section PATTERN1.
    std::u16string section = u"PATTERN" + ToU16(index + 1);
    if (!Find(section)) return false;
    std::u16string name = ReadString(section, u"Name", u"");
    if (Trim(name).empty()) return true;
    // Names are compared exactly, so two that differ in case are both kept, unlike section and key
    // names.
    if (std::find(loadedNames_.begin(), loadedNames_.end(), name) != loadedNames_.end()) return true;
    loadedNames_.push_back(name);
    profile = std::make_unique<PatternProfile>();
    profile->name = name;
    profile->pattern = ReadString(section, u"Pattern", u"");
    profile->shuffle = ReadBool(section, u"Shuffle", true);
    profile->exclude = ReadBool(section, u"Exclude", false);
    profile->exclSymbols = ReadString(section, u"ExclSymbols", DefaultExcludedChars());
    return true;
}

void Settings::WriteProfile(const PatternProfile& profile, int number) {
    std::u16string section = u"PATTERN" + ToU16(number);
    // Erasing first drops any other keys of the old section and moves the profile to the end of
    // the document.
    EraseSection(section);
    Write(section, u"Name", profile.name);
    Write(section, u"Pattern", profile.pattern);
    WriteInt(section, u"Shuffle", profile.shuffle);
    WriteInt(section, u"Exclude", profile.exclude);
    Write(section, u"ExclSymbols", profile.exclSymbols);
}

void Settings::SaveProfiles(const std::vector<const PatternProfile*>& userProfiles) {
    // Old sections go first, from 1 up to the first missing number, so a shorter list leaves no
    // remainder: with five stored and two saved, PATTERN3 to PATTERN5 are gone.
    for (int k = 1; Find(u"PATTERN" + ToU16(k)); ++k) EraseSection(u"PATTERN" + ToU16(k));
    for (size_t i = 0; i < userProfiles.size(); ++i) WriteProfile(*userProfiles[i], static_cast<int>(i) + 1);
}

}  // namespace kw
