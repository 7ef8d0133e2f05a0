/*
 * Checks how the bytes of a text file become lines of UTF-16. SplitUtf16LeLines takes its input as
 * UTF-16LE, while SplitTextFileLines first has to settle the encoding. Both are run over tables of
 * SplitCase, with byte strings built by Utf16Le and Utf16Be or written out by hand.
 */
#include "Utf16Bytes.h"
#include "support/TextFile.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kw {
namespace {

// Turning a view into a string is an explicit conversion, which the vector's range constructor
// performs for each element.
std::vector<std::u16string> Lines(std::initializer_list<std::u16string_view> lines) {
    return {lines.begin(), lines.end()};
}

// --- Line splitting -----------------------------------------------------------------------------------

struct SplitCase {
    const char* name;
    std::string bytes;
    std::vector<std::u16string> lines;
};

// gtest finds this by its name and argument type and prints the case name in place of a dump of
// the struct.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitUtf16LeLinesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitUtf16LeLinesTest, Splits) {
    EXPECT_EQ(SplitUtf16LeLines(GetParam().bytes), GetParam().lines);
}

// Line ends are CR, LF or CR LF. LF CR is two breaks, so "d\n\re" has a blank line between d and
// e. A break ends a line and does not open a new one: "a\r\n" is one line. The big-endian mark is
// read as text, low byte first: FE FF 00 41 gives U+FFFE and U+4100.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitUtf16LeLinesTest,
    ::testing::Values(
        SplitCase{"Empty", "", {}}, SplitCase{"BomOnly", "\xFF\xFE", {}},
        SplitCase{"BomSkipped", Utf16Le(u"a\r\nb", true), Lines({u"a", u"b"})},
        SplitCase{"NoBom", Utf16Le(u"a\r\nb", false), Lines({u"a", u"b"})},
        SplitCase{"MixedEnds", Utf16Le(u"a\rb\nc\r\nd\n\re"), Lines({u"a", u"b", u"c", u"d", u"", u"e"})},
        SplitCase{"FinalBreakAddsNoLine", Utf16Le(u"a\r\n"), Lines({u"a"})},
        SplitCase{"BlankLinesKept", Utf16Le(u"\r\n\r\n"), Lines({u"", u""})},
        SplitCase{"OddTrailingByteIgnored", Utf16Le(u"ab") + "\x41", Lines({u"ab"})},
        SplitCase{"OnlySecondBomIsText", Utf16Le(u"\uFEFFx"), Lines({u"\uFEFFx"})},
        SplitCase{"BigEndianMarkIsNotSkipped", std::string("\xFE\xFF\x00\x41", 4), Lines({u"\uFFFE\u4100"})},
        SplitCase{"LoneSurrogatesKept",
                  Utf16Le(u"a\xD800"
                          u"b\xDC00"),
                  Lines({u"a\xD800"
                         u"b\xDC00"})},
        SplitCase{"NonAscii", Utf16Le(u"Český\r\n日本語"), Lines({u"Český", u"日本語"})}),
    [](const auto& param) { return std::string(param.param.name); });

// --- Encodings of a file read from disk -----------------------------------------------------------------

class SplitTextFileLinesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTextFileLinesTest, Splits) {
    EXPECT_EQ(SplitTextFileLines(GetParam().bytes), GetParam().lines);
}

// A mark decides the encoding. Without one, bytes that are valid UTF-8 and hold no NUL are UTF-8,
// and the rest is UTF-16LE. "a\0b\0" would pass as UTF-8, yet its NULs make it the text "ab". The
// cut sequence 61 E6 97 gives the unit E661, and the odd last byte is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTextFileLinesTest,
    ::testing::Values(
        SplitCase{"Utf16LeWithMark", Utf16Le(u"[Č]\r\nk=日"), Lines({u"[Č]", u"k=日"})},
        SplitCase{"Utf16LeWithoutMark", Utf16Le(u"[S]\r\nk=v", false), Lines({u"[S]", u"k=v"})},
        SplitCase{"Utf16Be", Utf16Be(u"[Č]\r\nk=日\xD83D\xDE00"), Lines({u"[Č]", u"k=日\xD83D\xDE00"})},
        SplitCase{"Utf8WithMark", "\xEF\xBB\xBF[\xC4\x8C]\nk=\xE6\x97\xA5", Lines({u"[Č]", u"k=日"})},
        SplitCase{"Utf8WithoutMark", "[S]\r\nk=\xF0\x9F\x98\x80 \xC3\xA9",
                  Lines({u"[S]", u"k=\xD83D\xDE00 é"})},
        SplitCase{"PlainAscii", "[S]\rk=v", Lines({u"[S]", u"k=v"})},
        // Not valid UTF-8 (a lone continuation byte, an overlong form, a cut sequence) and no mark: UTF-16LE.
        SplitCase{"BrokenUtf8IsUtf16Le", "\x80\x41", Lines({u"\u4180"})},
        SplitCase{"OverlongIsUtf16Le", "\xC0\xAF", Lines({u"\uAFC0"})},
        SplitCase{"CutSequenceIsUtf16Le", "a\xE6\x97", Lines({u"\uE661"})},
        SplitCase{"NulByteIsUtf16Le", std::string("a\0b\0", 4), Lines({u"ab"})},
        SplitCase{"SurrogateIsUtf16Le", "\xED\xA0\x80\x41", Lines({u"\uA0ED\u4180"})},
        // After a UTF-8 mark a broken sequence is one replacement character per maximal subpart.
        SplitCase{"BrokenAfterMark",
                  "\xEF\xBB\xBF"
                  "a\xFF"
                  "b\xE6\x97",
                  Lines({u"a\uFFFDb\uFFFD"})}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kw
