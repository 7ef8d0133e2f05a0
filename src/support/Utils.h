#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

// The fixed file information of a version block (the 52-byte VS_FIXEDFILEINFO record), decoded.
struct FixedFileInfo {
    std::uint32_t signature = 0;
    std::uint32_t strucVersion = 0;
    std::uint32_t fileVersionMS = 0;
    std::uint32_t fileVersionLS = 0;
    std::uint32_t productVersionMS = 0;
    std::uint32_t productVersionLS = 0;
    std::uint32_t fileFlagsMask = 0;
    std::uint32_t fileFlags = 0;
    std::uint32_t fileOS = 0;
    std::uint32_t fileType = 0;
    std::uint32_t fileSubtype = 0;
    std::uint32_t fileDateMS = 0;
    std::uint32_t fileDateLS = 0;
};

// Reads the version block an executable file carries (see UtilsVersionBlock.h for where it sits). A file
// without one is no error: the object reports not valid. A block that is there but cannot be read raises
// kw::Exception. Lives for one operation on the caller's stack.
class VersionInfo {
public:
    struct TransRec {
        std::uint16_t languageId = 0;
        std::uint16_t codePage = 0;
    };

    explicit VersionInfo(std::u16string_view path);
    VersionInfo(const VersionInfo&) = delete;
    VersionInfo& operator=(const VersionInfo&) = delete;

    bool IsValid() const noexcept { return valid; }
    unsigned TranslationCount() const noexcept { return static_cast<unsigned>(translations.size()); }
    // "040904E4": the language id and the code page of entry `index`, in upper-case hexadecimal.
    std::u16string GetTranslation(unsigned index) const;
    // The value `name` ("FileVersion") of the string table of `translation`; empty when it has none.
    std::u16string GetValue(std::u16string_view translation, std::u16string_view name) const;
    const FixedFileInfo& FixedInfo() const noexcept { return fixedInfo; }

private:
    FixedFileInfo fixedInfo;
    std::vector<TransRec> translations;
    bool valid = false;
    std::unique_ptr<std::uint8_t[]> data;
    std::uint32_t size = 0;
};

// Path of the running executable; empty when it cannot be told.
std::u16string ExecutablePath();

// --- Addresses of the help window

// Every backslash of `path` as "%5C"; no other character changes (blanks stay as they are).
std::u16string EscapeResourcePath(std::u16string_view path);

// The name of the help page of a language: `prefix` ("Help_") and the identifier in four upper-case
// hexadecimal digits (1041 gives Help_0411).
std::u16string HelpPageName(std::u16string_view prefix, std::int32_t langId);

// "res://" + the escaped executable path + "/" + the escaped resource name.
std::u16string ResourceAddress(std::u16string_view executablePath, std::u16string_view resourceName);

// The project number the donation page is asked for.
inline constexpr int DonationProjectId = 5;

// The donation address: `format` with "%d", "%s", "%d" filled by the project number, the file version
// (unescaped, may be empty) and the language identifier in decimal.
std::u16string DonationAddress(std::u16string_view format, std::u16string_view fileVersion,
                               std::int32_t langId);

// The resource name a help-page address asks for: the last segment of its (decoded) path; empty when the
// address ends in a slash. Relative names in a page ("style_css") resolve against the page's address, so
// they replace exactly this segment.
std::u16string ResourceNameOf(std::u16string_view addressPath);

// The content type of an embedded help resource, told by the end of its name ("style_css" is a style
// sheet, "help_png" a PNG picture); pages have no such ending and are HTML.
std::string_view HelpResourceContentType(std::u16string_view resourceName);

}  // namespace kw
