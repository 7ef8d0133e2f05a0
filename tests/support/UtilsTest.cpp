/*
 * Checks the reading of version information and the building of help window addresses. The version
 * tests go in layers: QueryVersionValue is run on a block in memory, either laid out by hand or
 * made by the writer in versionblock, and then VersionInfo is run on the test executable and on
 * scratch files that hold framed blocks. The address tests compare the results of small string
 * functions with fixed texts; one of them combines both halves, using a file without a version
 * block.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ExpectError.h"
#include "VersionBlockWriter.h"
#include "support/Error.h"
#include "support/StringHelpers.h"
#include "support/Utils.h"
#include "support/UtilsVersionBlock.h"

namespace kw {
namespace {

namespace vb = kw::versionblock;
using Bytes = std::vector<std::uint8_t>;

// Low byte first, as the format requires: 0x0419 becomes 19 04.
void Put16(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// The key is UTF-16 with a terminating zero unit, so VS_VERSION_INFO takes 16 units or 32 bytes;
// with the six header bytes that makes 38.
void PutKey(Bytes& out, std::u16string_view key) {
    for (char16_t c : key) Put16(out, c);
    Put16(out, 0);
}

// A block laid out byte by byte from the published format, independent of the writer.
Bytes HandMadeBlock() {
    // A node starts with three 16-bit numbers: its total length, the length of its value and 1 for
    // text or 0 for binary. The key follows, then padding to a multiple of four, the value and the
    // children. A parent's length covers its children: the root is 40 + 52 + 68 = 160 bytes, and
    // Translation is 160 - 124 = 36. Changing a key or value means adjusting the lengths around
    // it.
    Bytes b;
    Put16(b, 160), Put16(b, 52), Put16(b, 0), PutKey(b, u"VS_VERSION_INFO");  // 38 bytes
    Put16(b, 0);                                                              // pad to 40
    for (unsigned v : {0xFEEF04BDu, 0x10000u, 0x10002u, 0x30004u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u}) {
        Put16(b, v & 0xFFFF), Put16(b, v >> 16);
    }                                                                   // 92
    Put16(b, 68), Put16(b, 0), Put16(b, 1), PutKey(b, u"VarFileInfo");  // 122
    Put16(b, 0);                                                        // pad to 124
    Put16(b, 36), Put16(b, 4), Put16(b, 0), PutKey(b, u"Translation");  // 154
    Put16(b, 0);                                                        // pad to 156
    Put16(b, 0x0419), Put16(b, 0x04B0);                                 // 160
    return b;
}

// The view owns nothing, so the vector must outlive it and the query results that point into it.
std::span<const std::uint8_t> Span(const Bytes& b) {
    return {b.data(), b.size()};
}

TEST(VersionBlock, WriterProducesThePublishedLayout) {
    vb::Node root = vb::BinaryNode(u"VS_VERSION_INFO", {});
    const std::uint16_t version[4] = {1, 2, 3, 4};
    root.value = vb::FixedFileInfo(version);
    // Only the first four fields differ from the hand-made record's zeros.
    std::fill(root.value.begin() + 16, root.value.end(), std::uint8_t{0});
    root.children.push_back(
        vb::GroupNode(u"VarFileInfo", {vb::BinaryNode(u"Translation", {0x19, 0x04, 0xB0, 0x04})}));
    EXPECT_EQ(vb::Serialize(root), HandMadeBlock());
}

TEST(VersionBlock, QueriesSubBlockPaths) {
    const Bytes block = HandMadeBlock();
    const auto root = QueryVersionValue(Span(block), u"\\");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->bytes.size(), 52u);
    // The value is a view into the caller's block and not a copy; 40 is where the root's value
    // starts after its padding.
    EXPECT_EQ(root->bytes.data(), block.data() + 40);

    // Doubled, trailing and missing leading backslashes make no difference, nor does the case of a
    // key.
    for (std::u16string_view path :
         {u"\\VarFileInfo\\Translation", u"\\\\varfileinfo\\TRANSLATION\\", u"VarFileInfo\\Translation"}) {
        const auto table = QueryVersionValue(Span(block), path);
        ASSERT_TRUE(table) << ToUtf8(path);
        EXPECT_EQ(Bytes(table->bytes.begin(), table->bytes.end()), (Bytes{0x19, 0x04, 0xB0, 0x04}));
    }
    // Not found are a key the block lacks, a path that goes on below a leaf, and a mere prefix of
    // a key.
    EXPECT_FALSE(QueryVersionValue(Span(block), u"\\StringFileInfo"));
    EXPECT_FALSE(QueryVersionValue(Span(block), u"\\VarFileInfo\\Translation\\More"));
    EXPECT_FALSE(QueryVersionValue(Span(block), u"\\VarFileInf"));
}

TEST(VersionBlock, MalformedNodesAreNotFoundAndNeverOverread) {
    const Bytes good = HandMadeBlock();
    // Root longer than the block: nothing at all.
    Bytes longRoot = good;
    // This is the low byte of the root's length, so the root now claims 161 bytes of a block of
    // 160.
    longRoot[0] = 161;
    EXPECT_FALSE(QueryVersionValue(Span(longRoot), u"\\"));
    // A binary value reaching past its node.
    Bytes longValue = good;
    // The value starts at 156 and its node ends at 160, so nine bytes would run to 165. The damage
    // stays local: the root's value is still found.
    longValue[124 + 2] = 9;  // wValueLength of Translation, which starts at 124
    EXPECT_FALSE(QueryVersionValue(Span(longValue), u"\\VarFileInfo\\Translation"));
    EXPECT_TRUE(QueryVersionValue(Span(longValue), u"\\"));
    // Every truncation of the block.
    for (std::size_t n = 0; n < good.size(); ++n) {
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(QueryVersionValue(Span(cut), u"\\VarFileInfo\\Translation")) << n;
    }
}

TEST(VersionBlock, TextValuesStopAtTheirTerminatorOrTheNode) {
    vb::Node value = vb::TextNode(u"FileVersion", u"1.0");
    // A text value with too great a length is cut at the node's end and then at its terminator,
    // whereas a binary value in that state is refused.
    value.declaredValueLength = 40;  // counted as bytes by some writers, past the node
    const Bytes block = vb::Serialize(vb::GroupNode(u"VS_VERSION_INFO", {value}));
    const auto found = QueryVersionValue(Span(block), u"\\FileVersion");
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->text);
    EXPECT_EQ(VersionText(found->bytes), u"1.0");
    // Without a terminator the text runs to the end of the bytes, and the odd fifth byte is
    // dropped.
    const Bytes unterminated = {'4', 0, '2', 0, 'x'};
    EXPECT_EQ(VersionText(Span(unterminated)), u"42");
}

TEST(VersionInfo, ReadsTheBlockEmbeddedInThisExecutable) {
    const VersionInfo info(ExecutablePath());
    ASSERT_TRUE(info.IsValid());
    ASSERT_EQ(info.TranslationCount(), 1u);
    // A translation is written as eight hex digits, first the language 0409, then the code page
    // 04E4. This string is the key under which GetValue looks for the texts.
    EXPECT_EQ(info.GetTranslation(0), u"040904E4");
    EXPECT_EQ(info.GetValue(info.GetTranslation(0), u"FileVersion"), u"1.0.5.0");
    EXPECT_EQ(info.GetValue(u"040904e4", u"productname"), u"Keywright");
    EXPECT_EQ(info.FixedInfo().signature, 0xFEEF04BDu);
    EXPECT_EQ(info.FixedInfo().fileVersionMS, 0x00010000u);
    EXPECT_EQ(info.FixedInfo().fileVersionLS, 0x00050000u);
}

TEST(VersionInfo, AValueOrTranslationThisExecutableLacksIsEmpty) {
    const VersionInfo info(ExecutablePath());
    ASSERT_TRUE(info.IsValid());
    // In a valid block a missing text is an ordinary, empty answer; an index past the translation
    // table raises an error.
    EXPECT_EQ(info.GetValue(u"040904E4", u"Comments"), u"");
    EXPECT_EQ(info.GetValue(u"041904B0", u"FileVersion"), u"");
    EXPECT_TRUE(
        test::RaisesError([&] { info.GetTranslation(1); }, u"Can't retrieve version info translation."));
}

// Writes scratch files for VersionInfo to read and removes them after the test, whether it passed
// or not.
class VersionInfoFile : public ::testing::Test {
protected:
    // Writes `content` to a fresh file and returns its path.
    std::u16string Write(const Bytes& content) {
        static std::atomic<int> counter{0};
        // The process id keeps apart test processes running side by side, and the counter keeps
        // apart the files of one process.
        const auto path = std::filesystem::path(::testing::TempDir()) /
                          ("kw_version_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // The stream is a temporary, so the file is flushed and closed before its path is returned
        // to a reader.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()),
                   static_cast<std::streamsize>(content.size()));
        paths_.push_back(path);
        return path.u16string();
    }
    // The framed block with some bytes around it, as in an executable.
    std::u16string WriteBlock(const vb::Node& root, std::size_t junkBefore = 100) {
        // The bytes in front force the reader to search for the block and not expect it at the
        // start.
        Bytes file(junkBefore, 0xCC);
        const Bytes framed = vb::Framed(vb::Serialize(root));
        file.insert(file.end(), framed.begin(), framed.end());
        file.insert(file.end(), 50, 0xCC);
        return Write(file);
    }
    void TearDown() override {
        for (const auto& p : paths_) std::filesystem::remove(p);
    }

    static vb::Node Standard() {
        vb::Description d;
        d.version[0] = 2, d.version[2] = 7;
        return vb::StandardBlock(d);
    }
    // This accessor and the next rely on the order in which StandardBlock adds its children. The
    // references hold as long as the child lists of the root are not changed.
    static vb::Node& VarFileInfo(vb::Node& root) { return root.children[1]; }
    static vb::Node& Translation(vb::Node& root) { return root.children[1].children[0]; }

private:
    std::vector<std::filesystem::path> paths_;
};

TEST_F(VersionInfoFile, AFileWithoutABlockIsNotValid) {
    // The marker alone must not be enough: the eight bytes after it do not pass the check, and the
    // zeros let the file go on beyond them.
    Bytes markerWithBadCheck(kVersionBlockMarker.begin(), kVersionBlockMarker.end());
    markerWithBadCheck.insert(markerWithBadCheck.end(), {0x10, 0, 0, 0, 0x10, 0, 0, 0});
    markerWithBadCheck.resize(200, 0);
    const Bytes text = {'n', 'o', ' ', 'b', 'l', 'o', 'c', 'k'};
    // A file with no block, and even a missing file, makes an object that is not valid; the
    // constructor does not throw. Reading from such an object does raise, so callers have to ask
    // IsValid first.
    for (const std::u16string& path :
         {Write(text), Write({}), Write(markerWithBadCheck), std::u16string(u"/nonexistent/kw")}) {
        const VersionInfo info(path);
        EXPECT_FALSE(info.IsValid());
        EXPECT_EQ(info.TranslationCount(), 0u);
        EXPECT_TRUE(test::RaisesError([&] { info.GetValue(u"040904E4", u"FileVersion"); },
                                      u"Can't retrieve version info value."));
        EXPECT_TRUE(
            test::RaisesError([&] { info.GetTranslation(0); }, u"Can't retrieve version info translation."));
    }
}

// Files that carry the block the POSIX build embeds; a Windows build reads the VERSIONINFO resource of a
// real executable instead, which the test above and the one below read.
#if KW_TEST_POSIX
TEST_F(VersionInfoFile, FindsTheBlockAfterFalseMarkersAndAcrossReadChunks) {
    Bytes file(kVersionBlockMarker.begin(), kVersionBlockMarker.end());
    // These bytes make the first marker a false one, and the search has to go on behind it.
    file.insert(file.end(), 8, 0xFF);
    // Puts the second marker across the 64 KiB boundary of the reader's chunks.
    file.resize((1u << 16) - 7, 0);
    const Bytes framed = vb::Framed(vb::Serialize(Standard()));
    file.insert(file.end(), framed.begin(), framed.end());
    const VersionInfo info(Write(file));
    ASSERT_TRUE(info.IsValid());
    EXPECT_EQ(info.GetValue(info.GetTranslation(0), u"FileVersion"), u"2.0.7.0");
}

TEST_F(VersionInfoFile, KeepsTheTranslationTableInOrderDroppingAPartialEntry) {
    struct Case {
        Bytes table;
        std::vector<std::u16string> translations;
    };
    // An entry takes four bytes: 09 04 E4 04 reads as 040904E4. Six bytes therefore give one
    // entry, nine give two and three give none. An empty table is still a valid block.
    const Case cases[] = {
        {{}, {}},
        {{0x09, 0x04, 0xE4, 0x04, 0x19, 0x04}, {u"040904E4"}},
        {{0x09, 0x04, 0xE4, 0x04, 0x19, 0x04, 0xB0, 0x04, 0xFF}, {u"040904E4", u"041904B0"}},
        {{0xAB, 0xCD, 0xEF}, {}},
    };
    for (const auto& c : cases) {
        vb::Node root = Standard();
        // Changed before serializing, so the lengths in the block fit the new table and just the
        // table itself is unusual.
        Translation(root).value = c.table;
        const VersionInfo info(WriteBlock(root));
        ASSERT_TRUE(info.IsValid());
        ASSERT_EQ(info.TranslationCount(), c.translations.size());
        for (unsigned i = 0; i < c.translations.size(); ++i)
            EXPECT_EQ(info.GetTranslation(i), c.translations[i]);
        EXPECT_TRUE(test::RaisesError([&] { info.GetTranslation(info.TranslationCount()); },
                                      u"Can't retrieve version info translation."));
    }
}

TEST_F(VersionInfoFile, AMissingValueIsEmpty) {
    const VersionInfo info(WriteBlock(Standard()));
    EXPECT_EQ(info.GetValue(u"040904E4", u"Comments"), u"");
    EXPECT_EQ(info.GetValue(u"041904B0", u"FileVersion"), u"");
    EXPECT_EQ(info.GetValue(u"040904E4", u"FileVersion"), u"2.0.7.0");
}

TEST_F(VersionInfoFile, UnreadableBlocksRaiseTheirMessages) {
    // Unlike a file without a block, a block that is found but damaged makes the constructor
    // throw. The fixed record must have its full 52 bytes, so both 48 and 0 are refused.
    vb::Node shortFixed = Standard();
    shortFixed.value.resize(48);
    vb::Node noFixed = Standard();
    noFixed.value.clear();
    vb::Node noTable = Standard();
    // Removes VarFileInfo, the last child. The next case keeps VarFileInfo but empties it, and
    // both end in the same message.
    noTable.children.pop_back();
    vb::Node noTranslation = Standard();
    VarFileInfo(noTranslation).children.clear();

    EXPECT_TRUE(test::RaisesError([&] { VersionInfo{WriteBlock(shortFixed)}; },
                                  u"Fixed file information record has wrong size."));
    EXPECT_TRUE(test::RaisesError([&] { VersionInfo{WriteBlock(noFixed)}; },
                                  u"Fixed file information record has wrong size."));
    EXPECT_TRUE(test::RaisesError([&] { VersionInfo{WriteBlock(noTable)}; },
                                  u"Can't read translation table information."));
    EXPECT_TRUE(test::RaisesError([&] { VersionInfo{WriteBlock(noTranslation)}; },
                                  u"Can't read translation table information."));

    // Root says it is longer than the block.
    Bytes block = vb::Serialize(Standard());
    // Changed before framing, so the frame matches its content and the fault lies in the root's
    // length alone.
    block[0] = 0xFF, block[1] = 0xFF;
    Bytes file = vb::Framed(block);
    EXPECT_TRUE(test::RaisesError([&] { VersionInfo{Write(file)}; }, u"Can't read fixed file information."));

    // The file ends inside the block.
    file = vb::Framed(vb::Serialize(Standard()));
    // The frame now promises ten bytes more than the file holds, which is reported as a failure to
    // load.
    file.resize(file.size() - 10);
    EXPECT_TRUE(test::RaisesError([&] { VersionInfo{Write(file)}; }, u"Can't load version information."));
}

// --- Addresses of the help window
#endif

TEST(HelpAddressTest, PageNameIsThePrefixAndFourUpperCaseHexDigits) {
    // 1041 is 0x411, padded with a zero to four digits; 1036 below is 0x40C and shows the
    // upper-case letter.
    EXPECT_EQ(HelpPageName(u"Help_", 1041), u"Help_0411");
    EXPECT_EQ(HelpPageName(u"Help_", 1033), u"Help_0409");
    EXPECT_EQ(HelpPageName(u"Help_", 1036), u"Help_040C");
    EXPECT_EQ(HelpPageName(u"Help_", 2052), u"Help_0804");
}

TEST(HelpAddressTest, OnlyBackslashesAreEscaped) {
    EXPECT_EQ(EscapeResourcePath(u"C:\\Program Files\\Keywright\\Keywright.exe"),
              u"C:%5CProgram Files%5CKeywright%5CKeywright.exe");
    EXPECT_EQ(EscapeResourcePath(u"/usr/bin/keywright"), u"/usr/bin/keywright");
    // Spaces, percent signs, "#" and "?" pass through unchanged.
    EXPECT_EQ(EscapeResourcePath(u"a%b #?\\"), u"a%b #?%5C");
    EXPECT_EQ(EscapeResourcePath(u""), u"");
}

TEST(HelpAddressTest, ResourceAddressJoinsTheEscapedPathAndName) {
    EXPECT_EQ(ResourceAddress(u"C:\\Program Files\\Keywright\\Keywright.exe", HelpPageName(u"Help_", 1041)),
              u"res://C:%5CProgram Files%5CKeywright%5CKeywright.exe/Help_0411");
    // A POSIX path brings its own leading slash, which is why three slashes follow the colon.
    EXPECT_EQ(ResourceAddress(u"/opt/keywright/keywright", u"Help_0409"),
              u"res:///opt/keywright/keywright/Help_0409");
}

constexpr std::u16string_view kDonationFormat =
    u"https://keywright.example/donate?proj_id=%d&version=%s&lang_id=%d";

TEST(HelpAddressTest, DonationAddressCarriesProjectVersionAndLanguage) {
    // The test hands over just the version and the language; the project number 5 comes from
    // DonationAddress.
    EXPECT_EQ(DonationAddress(kDonationFormat, u"1.0.5.0", 1049),
              u"https://keywright.example/donate?proj_id=5&version=1.0.5.0&lang_id=1049");
}

TEST_F(VersionInfoFile, DonationAddressOfAnExecutableWithoutVersionBlockHasAnEmptyVersion) {
    const VersionInfo info(Write(Bytes(100, 0x2A)));
    ASSERT_FALSE(info.IsValid());
    // The check must come first, because GetTranslation raises on an object that is not valid.
    const std::u16string version =
        info.IsValid() ? info.GetValue(info.GetTranslation(0), u"FileVersion") : u"";
    EXPECT_EQ(DonationAddress(kDonationFormat, version, 1033),
              u"https://keywright.example/donate?proj_id=5&version=&lang_id=1033");
}

TEST(HelpAddressTest, ResourceNameIsTheLastSegment) {
    EXPECT_EQ(ResourceNameOf(u"/opt/keywright/keywright/Help_0409"), u"Help_0409");
    EXPECT_EQ(ResourceNameOf(u"/opt/keywright/keywright/style_css"), u"style_css");
    EXPECT_EQ(ResourceNameOf(u"C:\\Program Files\\Keywright.exe/help_png"), u"help_png");
    // A path that ends in a slash has an empty name, while a text without a slash is a name as a
    // whole.
    EXPECT_EQ(ResourceNameOf(u"/opt/keywright/"), u"");
    EXPECT_EQ(ResourceNameOf(u"lock_png"), u"lock_png");
}

TEST(HelpAddressTest, ContentTypeFollowsTheNameEnding) {
    struct Case {
        std::u16string_view name;
        std::string_view type;
    };
    // The ending after the underscore decides, in either case of letters. A name such as
    // Help_0409, which has none of the known endings, is taken as HTML.
    for (const Case& c :
         {Case{u"Help_0409", "text/html"}, Case{u"HELP_0411", "text/html"}, Case{u"style_css", "text/css"},
          Case{u"STYLE_CSS", "text/css"}, Case{u"help_png", "image/png"}, Case{u"Lock_Png", "image/png"},
          Case{u"logo_gif", "image/gif"}, Case{u"photo_jpg", "image/jpeg"}})
        EXPECT_EQ(HelpResourceContentType(c.name), c.type) << ToUtf8(c.name);
}

}  // namespace
}  // namespace kw
