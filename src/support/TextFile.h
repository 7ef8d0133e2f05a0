#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kw {

// Text files as the program reads them: the encoding found from the bytes, then split into lines.

// Decodes a UTF-16LE text file and splits it into lines: a leading byte-order mark FF FE is skipped, an odd
// trailing byte is ignored, and CR LF, LF and CR each end a line (a final line break adds no empty line).
// Code units are taken as they are; unpaired surrogates are kept.
std::vector<std::u16string> SplitUtf16LeLines(std::string_view bytes);

// Decodes a text file in whichever encoding it is in and splits it into lines as SplitUtf16LeLines does:
// UTF-8 with its byte-order mark EF BB BF (a broken sequence there becomes U+FFFD), UTF-16BE with FE FF,
// UTF-16LE with FF FE; a file without a mark is UTF-8 when it is well-formed UTF-8 without NUL bytes (as a
// text editor saves it), else UTF-16LE.
std::vector<std::u16string> SplitTextFileLines(std::string_view bytes);

}  // namespace kw
