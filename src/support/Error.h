#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace kw {

// The one exception type of the program: every error it raises carries a message text.
class Exception : public std::exception {
public:
    explicit Exception(std::u16string message);
    explicit Exception(std::string_view utf8Message);

    const std::u16string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    std::u16string message_;
    std::string utf8_;
};

// Raises the internal consistency error "ERROR: assert failed at file: <file> (<line>)". The file name and
// line are the program's own fixed identifiers for each check, not the location of this source.
[[noreturn]] void AssertFailed(std::string_view file, int line);

// Why a file call failed, in the interface language (UTF-8): the program's own words for the usual causes
// (a missing folder, no permission, a full or read-only disk, a folder in the way), the system's text for
// the rest.
std::string FileErrorReason(int errorNumber);
// "<what failed>: <reason>", what failed being text `whatId` ("cannot create the file").
std::string FileFailure(int whatId, const std::string& reason);

// Checks a condition that only a programming error can break.
inline void Check(bool condition, std::string_view file, int line) {
    if (!condition) [[unlikely]]
        AssertFailed(file, line);
}

}  // namespace kw
