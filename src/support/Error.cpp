/*
 * Builds the program's exceptions and its wording for file errors. Exceptions hold their message
 * in both UTF-16 and UTF-8, while file errors are UTF-8 texts of the form "what: reason".
 */
#include "support/Error.h"

#include <cerrno>
#include <cstring>

#include "support/MessageIds.h"
#include "support/MessageText.h"
#include "support/StringHelpers.h"

namespace kw {

// Converts the member, as the parameter has already been moved from; message_ must be initialized
// before utf8_.
Exception::Exception(std::u16string message) : message_(std::move(message)), utf8_(ToUtf8(message_)) {}

Exception::Exception(std::string_view utf8Message) : message_(FromUtf8(utf8Message)), utf8_(utf8Message) {}

// Does not return: for "Settings" and 670 the thrown text ends in "Settings (670)".
void AssertFailed(std::string_view file, int line) {
    std::string text = "ERROR: assert failed at file: ";
    text += file;
    text += " (";
    text += std::to_string(line);
    text += ")";
    throw Exception(std::string_view(text));
}

std::string FileErrorReason(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
            return ToUtf8(Text(TextId::ReasonNoFolder));
        case EACCES:
        case EPERM:
            return ToUtf8(Text(TextId::ReasonNoPermission));
        case ENOSPC:
            return ToUtf8(Text(TextId::ReasonDiskFull));
        case EROFS:
            return ToUtf8(Text(TextId::ReasonReadOnly));
        case EISDIR:
            return ToUtf8(Text(TextId::ReasonIsFolder));
        // Errors without a text of their own take the C library's wording.
        default:
            return std::strerror(errorNumber);
    }
}

std::string FileFailure(int whatId, const std::string& reason) {
    return ToUtf8(Text(whatId)) + ": " + reason;
}

}  // namespace kw
