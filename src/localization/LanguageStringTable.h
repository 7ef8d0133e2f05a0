#pragma once

#include <string>

namespace kw {

// Entry `id` of the program's built-in string table, or the empty text when it has none: the missing-text
// marker (0), the help resource prefix (1), the credits and links (2 to 11), which no language file
// overrides, and the English defaults of the message texts.
std::u16string BuiltInString(int id);

}  // namespace kw
