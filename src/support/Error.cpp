#include "support/Error.h"

#include "support/StringHelpers.h"

namespace kw {

Exception::Exception(std::u16string message) : message_(std::move(message)), utf8_(ToUtf8(message_)) {}

Exception::Exception(std::string_view utf8Message) : message_(FromUtf8(utf8Message)), utf8_(utf8Message) {}

void AssertFailed(std::string_view file, int line) {
    std::string text = "ERROR: assert failed at file: ";
    text += file;
    text += " (";
    text += std::to_string(line);
    text += ")";
    throw Exception(std::string_view(text));
}

}  // namespace kw
