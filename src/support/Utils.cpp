/*
 * Reads an executable's version information and builds the names and addresses of the help and
 * donation pages. The VersionInfo constructor does all the file work: it asks for the block's
 * size, loads the block, then decodes the fixed record and the translation table. GetTranslation
 * formats a table entry as the key that GetValue expects for its string lookup in the block kept
 * in memory. The remaining functions are pure text work without shared state.
 */
#include "support/Utils.h"

#include <filesystem>
#include <span>

#include "support/Bytes.h"
#include "support/Error.h"
#include "support/StringHelpers.h"
#include "support/UtilsPlatform.h"
#include "support/UtilsVersionBlock.h"

namespace kw {

namespace {

// The low half comes first, as in the fixed file information record.
std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(Read16(bytes, at)) |
           (static_cast<std::uint32_t>(Read16(bytes, at + 2)) << 16);
}

void AppendHex4(std::u16string& out, std::uint16_t value) {
    constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    // Goes from the highest four bits to the lowest, so leading zeros are kept and the result has
    // four digits: 0x409 gives "0409".
    for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

}  // namespace

VersionInfo::VersionInfo(std::u16string_view path) {
    const std::filesystem::path file{std::u16string(path)};
    size = VersionBlockSize(file);
    valid = size != 0;
    // Size 0 means that the file has no block. The object stays empty, and GetTranslation and
    // GetValue then throw, so callers check IsValid first.
    if (!valid) return;

    data = std::make_unique<std::uint8_t[]>(size);
    const std::span<std::uint8_t> block(data.get(), size);
    if (!LoadVersionBlock(file, block)) throw Exception(std::string_view("Can't load version information."));

    // The lone backslash names the root of the block, whose value is the fixed record.
    const auto fixed = QueryVersionBlock(block, u"\\");
    if (!fixed) throw Exception(std::string_view("Can't read fixed file information."));
    // The reads below go up to offset 48 plus four bytes, so the size has to be checked before
    // them.
    if (fixed->bytes.size() != kFixedFileInfoSize)
        throw Exception(std::string_view("Fixed file information record has wrong size."));
    const auto f = fixed->bytes;
    fixedInfo = FixedFileInfo{Read32(f, 0),  Read32(f, 4),  Read32(f, 8),  Read32(f, 12), Read32(f, 16),
                              Read32(f, 20), Read32(f, 24), Read32(f, 28), Read32(f, 32), Read32(f, 36),
                              Read32(f, 40), Read32(f, 44), Read32(f, 48)};

    const auto table = QueryVersionBlock(block, u"\\VarFileInfo\\Translation");
    if (!table) throw Exception(std::string_view("Can't read translation table information."));
    std::vector<TransRec> entries;
    // Each entry takes four bytes, the language and then the code page; an incomplete entry at the
    // end is left out.
    for (std::size_t at = 0; at + 4 <= table->bytes.size(); at += 4)
        entries.push_back(TransRec{Read16(table->bytes, at), Read16(table->bytes, at + 2)});
    translations = std::move(entries);
}

std::u16string VersionInfo::GetTranslation(unsigned index) const {
    if (!valid || index >= TranslationCount())
        throw Exception(std::string_view("Can't retrieve version info translation."));
    std::u16string text;
    // Language before code page, four digits each, is how the string tables in the block are
    // named, so the result can be passed to GetValue unchanged.
    AppendHex4(text, translations[index].languageId);
    AppendHex4(text, translations[index].codePage);
    return text;
}

std::u16string VersionInfo::GetValue(std::u16string_view translation, std::u16string_view name) const {
    if (!valid) throw Exception(std::string_view("Can't retrieve version info value."));
    std::u16string path = u"\\StringFileInfo\\";
    path.append(translation).append(u"\\").append(name);
    // The value found is a view into `data`; VersionText copies it into a string of its own before
    // it is returned.
    const auto value = QueryVersionBlock(std::span<const std::uint8_t>(data.get(), size), path);
    // A missing value and an empty one look the same to the caller.
    return value ? VersionText(value->bytes) : std::u16string();
}

std::u16string EscapeResourcePath(std::u16string_view path) {
    std::u16string out;
    out.reserve(path.size());
    for (const char16_t c : path) {
        if (c == u'\\')
            out += u"%5C";
        else
            out += c;
    }
    return out;
}

std::u16string HelpPageName(std::u16string_view prefix, std::int32_t langId) {
    std::u16string name(prefix);
    // The cast keeps the low 16 bits, which is all that a language identifier uses.
    AppendHex4(name, static_cast<std::uint16_t>(langId));
    return name;
}

std::u16string ResourceAddress(std::u16string_view executablePath, std::u16string_view resourceName) {
    return u"res://" + EscapeResourcePath(executablePath) + u"/" + EscapeResourcePath(resourceName);
}

std::u16string DonationAddress(std::u16string_view format, std::u16string_view fileVersion,
                               std::int32_t langId) {
    return FormatText(format, {ToU16(DonationProjectId), fileVersion, ToU16(langId)});
}

std::u16string ResourceNameOf(std::u16string_view addressPath) {
    // A path without a slash is taken as the name itself.
    const auto slash = addressPath.find_last_of(u'/');
    return std::u16string(slash == std::u16string_view::npos ? addressPath : addressPath.substr(slash + 1));
}

std::string_view HelpResourceContentType(std::u16string_view resourceName) {
    const auto endsWith = [resourceName](std::u16string_view suffix) {
        // The length is compared first: for a name shorter than the suffix the subtraction would
        // wrap around, and substr would throw.
        return resourceName.size() >= suffix.size() &&
               EqualsIgnoreAsciiCase(resourceName.substr(resourceName.size() - suffix.size()), suffix);
    };
    if (endsWith(u"_css")) return "text/css";
    if (endsWith(u"_png")) return "image/png";
    if (endsWith(u"_gif")) return "image/gif";
    if (endsWith(u"_jpg") || endsWith(u"_jpeg")) return "image/jpeg";
    if (endsWith(u"_svg")) return "image/svg+xml";
    return "text/html";
}

}  // namespace kw
