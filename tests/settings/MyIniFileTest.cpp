/*
 * Checks the ini documents the program keeps in memory: loading, typed reading, editing, escaping
 * and writing. Lines come in from a file or through SetStrings, edits change the memory alone, and
 * UpdateFile brings them to disk. TMyIniFile adds escaping on top of TMemIniFile, in an older form
 * and in a reversible one that a marker in the file announces. GetStrings and the raw bytes are
 * compared exactly, because order, spelling and blank lines are part of the format. The tests that
 * write use a temporary folder, and its listing shows whether a write left anything behind.
 */
#include "settings/MyIniFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#if KW_TEST_POSIX
#include <unistd.h>
#endif

#include "TestFiles.h"
#include "support/Error.h"
#include "support/StringHelpers.h"
#include "support/TextFile.h"

namespace kw {
namespace {

using test::Utf16Be;
using test::Utf16Le;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::u16string> Lines(std::initializer_list<std::u16string_view> lines) {
    return {lines.begin(), lines.end()};
}

TEST(TMemIniFileParse, ReadsUtf8AndUtf16BigEndianFiles) {
    test::TempFolder dir;
    // The literals are split after \x8C because a hex escape takes as many hex digits as follow,
    // and the e of "esk" would be one of them.
    for (const std::string& bytes : {std::string("\xEF\xBB\xBF[MAIN]\r\nName=\xC4\x8C"
                                                 "esk\xC3\xBD\r\n"),
                                     std::string("[MAIN]\nName=\xC4\x8C"
                                                 "esk\xC3\xBD\n"),
                                     Utf16Be(u"[MAIN]\r\nName=Český\r\n")}) {
        test::WriteBytes(dir / "a.ini", bytes);
        TMemIniFile ini(dir / "a.ini");
        EXPECT_TRUE(ini.LoadResult().ok());
        EXPECT_EQ(ini.ReadString(u"MAIN", u"Name", u""), u"Český");
        ini.UpdateFile();  // always written as UTF-16LE with its mark
        // All three inputs end in the same bytes, whatever their encoding and line ends were, with
        // a blank line closing the section.
        EXPECT_EQ(test::ReadBytes(dir / "a.ini"), Utf16Le(u"[MAIN]\r\nName=Český\r\n\r\n"));
    }
}

// --- Parsing ------------------------------------------------------------------------------------------

TEST(TMemIniFileParse, ReadsHandEditedFileWithoutMarkAndWithMixedLineEnds) {
    TMemIniFile ini(test::Fixture("mixed_endings_no_bom.ini"));
    EXPECT_EQ(ini.ReadString(u"MAIN", u"Left", u"-"), u"12");
    // Sections and keys are found without regard to case, though the document keeps the spelling
    // it was read with.
    EXPECT_EQ(ini.ReadString(u"main", u"LENGHT", u"-"), u"300");
    // The first '=' ends the key; later ones, with the blanks around them, belong to the value.
    EXPECT_EQ(ini.ReadString(u"MAIN", u"Formula", u"-"), u"a=b = c");
    EXPECT_EQ(ini.ReadString(u"MAIN", u"", u"-"), u"empty key");
    EXPECT_EQ(ini.ReadString(u"MAIN", u"Top", u"-"), u"-");                         // commented out
    EXPECT_EQ(ini.ReadString(u"MAIN", u"just a line without equals", u"-"), u"-");  // no key
    EXPECT_EQ(ini.ReadString(u"MAIN", u"stray", u"-"), u"-");                       // before any section
    EXPECT_EQ(ini.ReadInteger(u"BROWSER", u"State", 0), 258);
    std::vector<std::u16string> sections;
    // An empty prefix matches each section.
    ini.ReadSections(u"", sections);
    EXPECT_THAT(sections, ElementsAre(u"Main", u"Browser"));
    // What survives a rewrite: the kept sections and entries, trimmed, the line without '=' as it stood.
    EXPECT_THAT(ini.GetStrings(),
                ElementsAre(u"[Main]", u"Left=12", u"lenght=300", u"just a line without equals",
                            u"Formula=a=b = c", u"=empty key", u"", u"[Browser]", u"State=258", u""));
}

TEST(TMemIniFileParse, LastOccurrenceOfKeyOrSectionWins) {
    TMemIniFile ini(test::Fixture("duplicates.ini"));
    // The second [simple] replaces the first: its LowCase is gone, Lenght is its own.
    EXPECT_EQ(ini.ReadString(u"SIMPLE", u"Lenght", u"-"), u"14");
    EXPECT_EQ(ini.ReadString(u"SIMPLE", u"LowCase", u"-"), u"-");
    EXPECT_EQ(ini.ReadString(u"SIMPLE", u"UpCase", u"-"), u"0");
    EXPECT_EQ(ini.ReadString(u"LIST", u"Count", u"-"), u"-");
    EXPECT_EQ(ini.ReadString(u"LIST", u"Profile", u"-"), u"2");
    EXPECT_THAT(ini.GetStrings(),
                ElementsAre(u"[simple]", u"UpCase=0", u"LENGHT=14", u"", u"[LIST]", u"Profile=2", u""));
}

// The last value wins but takes over the place and the spelling of the first: a=1, b=2, A=3 become
// a=3, b=2.
TEST(TMemIniFileParse, RepeatedKeyKeepsItsFirstPlace) {
    TMemIniFile ini;
    ini.SetStrings(Lines({u"[S]", u"a=1", u"b=2", u"A=3"}));
    EXPECT_THAT(ini.GetStrings(), ElementsAre(u"[S]", u"a=3", u"b=2", u""));
}

TEST(TMemIniFileParse, SetStringsReplacesContentAndTrimsSectionNames) {
    TMemIniFile ini;
    ini.SetStrings(Lines({u"[OLD]", u"k=v"}));
    // The section name is trimmed inside its brackets, tab included, and so are keys and values.
    // This second call starts from nothing, so [OLD] is gone.
    ini.SetStrings(Lines({u"[  LANGUAGE\t]", u"  name\t=  English  ", u"[]", u"x=y", u"[", u"]", u"z=1"}));
    EXPECT_FALSE(ini.SectionExists(u"OLD"));
    EXPECT_EQ(ini.ReadString(u"language", u"NAME", u""), u"English");
    // "[]" is a section with an empty name; "[" and "]" are plain lines of it.
    EXPECT_EQ(ini.ReadString(u"", u"x", u""), u"y");
    EXPECT_EQ(ini.ReadString(u"", u"z", u""), u"1");
}

// A folder under the file's name counts like a missing file here: constructing the document does
// not throw, it just stays empty.
TEST(TMemIniFileParse, MissingFileOrEmptyNameGivesEmptyDocument) {
    test::TempFolder dir;
    TMemIniFile missing(dir / "none.ini");
    TMemIniFile unnamed;
    TMemIniFile folder(dir.Path());
    for (const TMemIniFile* ini : {&missing, &unnamed, &folder}) EXPECT_THAT(ini->GetStrings(), IsEmpty());
}

// --- Typed values ---------------------------------------------------------------------------------------

struct IntegerCase {
    const char16_t* text;
    int expected;  // with default -7
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// IntegerCase. Without it a failed case would be listed as raw bytes.
void PrintTo(const IntegerCase& c, std::ostream* os) {
    *os << '"' << ToUtf8(c.text) << '"';
}

class ReadIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ReadIntegerTest, Parses) {
    TMemIniFile ini;
    ini.WriteString(u"S", u"k", GetParam().text);
    EXPECT_EQ(ini.ReadInteger(u"S", u"k", -7), GetParam().expected) << ToUtf8(GetParam().text);
}

// The whole text must be a number, so "12a" and "1 2" give the default. Leading zeros do not mean
// octal: 0012 is 12. Hex is taken as a 32-bit pattern, which makes 0xffffffff -1, while
// 0x100000000 needs one bit more and is refused; leading zeros do not count towards that width.
// The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadIntegerTest,
    ::testing::Values(IntegerCase{u"12", 12}, IntegerCase{u"-5", -5}, IntegerCase{u"+7", 7},
                      IntegerCase{u"0012", 12}, IntegerCase{u"0x1F", 31}, IntegerCase{u"0X10", 16},
                      IntegerCase{u"0xffffffff", -1}, IntegerCase{u"0x0000000010", 16},
                      IntegerCase{u"0x100000000", -7}, IntegerCase{u"0x", -7}, IntegerCase{u"0xg", -7},
                      IntegerCase{u"2147483647", 2147483647}, IntegerCase{u"-2147483648", -2147483647 - 1},
                      IntegerCase{u"2147483648", -7}, IntegerCase{u"-2147483649", -7},
                      IntegerCase{u"99999999999999999999", -7}, IntegerCase{u"", -7}, IntegerCase{u"-", -7},
                      IntegerCase{u"abc", -7}, IntegerCase{u"1 2", -7}, IntegerCase{u"12a", -7},
                      IntegerCase{u"$10", -7}, IntegerCase{u"1.5", -7}, IntegerCase{u"\uFF11", -7}));

TEST(TMemIniFileTyped, BooleansAndIntegersWriteAsDecimalText) {
    TMemIniFile ini;
    ini.WriteBool(u"S", u"t", true);
    ini.WriteBool(u"S", u"f", false);
    ini.WriteInteger(u"S", u"i", -42);
    EXPECT_THAT(ini.GetStrings(), ElementsAre(u"[S]", u"t=1", u"f=0", u"i=-42", u""));
}

// The value goes by the same number rules as ReadInteger, so 0x0 is a proper zero and gives false
// even against a default of true.
TEST(TMemIniFileTyped, BooleanIsAnyNonZeroNumberElseDefault) {
    TMemIniFile ini;
    ini.SetStrings(Lines({u"[S]", u"two=2", u"neg=-1", u"zero=0", u"hex=0x0", u"word=yes", u"empty="}));
    EXPECT_TRUE(ini.ReadBool(u"S", u"two", false));
    EXPECT_TRUE(ini.ReadBool(u"S", u"neg", false));
    EXPECT_FALSE(ini.ReadBool(u"S", u"zero", true));
    EXPECT_FALSE(ini.ReadBool(u"S", u"hex", true));
    // Run with both defaults, so that a fixed answer of true or false cannot pass for the default.
    for (bool def : {true, false}) {
        EXPECT_EQ(ini.ReadBool(u"S", u"word", def), def);
        EXPECT_EQ(ini.ReadBool(u"S", u"empty", def), def);
        EXPECT_EQ(ini.ReadBool(u"S", u"absent", def), def);
    }
}

// --- Changing the document ------------------------------------------------------------------------------

TEST(TMemIniFileEdit, WriteReplacesInPlaceAndAppendsNewKeysAndSections) {
    TMemIniFile ini;
    ini.SetStrings(Lines({u"[Main]", u"Left=1", u"Top=2"}));
    // Found in spite of its case, the entry keeps its place and its old spelling "Left"; just the
    // value changes. A new key goes to the end of its section and a new section to the end of the
    // document.
    ini.WriteString(u"MAIN", u"LEFT", u"5");
    ini.WriteString(u"main", u"Width", u"6");
    ini.WriteString(u"LIST", u"Count", u"7");
    EXPECT_THAT(ini.GetStrings(),
                ElementsAre(u"[Main]", u"Left=5", u"Top=2", u"Width=6", u"", u"[LIST]", u"Count=7", u""));
}

// Erasing forgets the place as well as the entries: B stood second and comes back last. Erasing a
// section that does not exist does nothing.
TEST(TMemIniFileEdit, ErasedSectionWrittenAgainGoesLast) {
    TMemIniFile ini;
    ini.SetStrings(Lines({u"[A]", u"k=1", u"[B]", u"k=2", u"[C]", u"k=3"}));
    ini.EraseSection(u"b");
    EXPECT_FALSE(ini.SectionExists(u"B"));
    EXPECT_EQ(ini.ReadString(u"B", u"k", u"-"), u"-");
    ini.EraseSection(u"nothing");
    ini.WriteString(u"B", u"k", u"new");
    EXPECT_THAT(ini.GetStrings(),
                ElementsAre(u"[A]", u"k=1", u"", u"[C]", u"k=3", u"", u"[B]", u"k=new", u""));
}

// Half of the sections go, each of which shifts what stands behind it, so a lookup that kept stale
// positions would answer with a neighbour's value. Here each section's value equals its number,
// which makes such a mix-up visible.
TEST(TMemIniFileEdit, ManyErasuresKeepTheDocumentConsistent) {
    TMemIniFile ini;
    for (int i = 0; i < 500; ++i) ini.WriteInteger(u"S" + ToU16(i), u"v", i);
    for (int i = 0; i < 500; i += 2) ini.EraseSection(u"s" + ToU16(i));
    ini.WriteInteger(u"S0", u"v", 1000);
    for (int i = 1; i < 500; i += 2) ASSERT_EQ(ini.ReadInteger(u"S" + ToU16(i), u"v", -1), i);
    // Starts at 2 because S0 was written again above.
    for (int i = 2; i < 500; i += 2) ASSERT_FALSE(ini.SectionExists(u"S" + ToU16(i)));
    std::vector<std::u16string> names;
    ini.ReadSections(u"s", names);
    // 250 odd sections and the new S0, which now stands last.
    ASSERT_EQ(names.size(), 251u);
    EXPECT_EQ(names.front(), u"S1");
    EXPECT_EQ(names.back(), u"S0");
    EXPECT_EQ(ini.ReadInteger(u"S0", u"v", -1), 1000);
}

// The prefix is matched without regard to case, and a name shorter than the prefix, such as PAT,
// does not match. The names come back as spelled in the document, and what the list held before is
// dropped.
TEST(TMemIniFileEdit, ReadSectionsFiltersByPrefixAndClearsTheList) {
    TMemIniFile ini;
    ini.SetStrings(Lines({u"[PATTERN1]", u"[Main]", u"[pattern2]", u"[PAT]"}));
    std::vector<std::u16string> list{u"old"};
    ini.ReadSections(u"Pattern", list);
    EXPECT_THAT(list, ElementsAre(u"PATTERN1", u"pattern2"));
}

// --- Escaping -------------------------------------------------------------------------------------------

TEST(TMyIniFile, EscapesLineBreaksAndTabsAndNothingElse) {
    TMyIniFile ini;
    ini.WriteString(u"S", u"k", u"a\nb\tc\rd\\e\\\\");
    // The base class is named on purpose: its ReadString returns the stored text without decoding.
    // Line break, tab and CR were stored as two characters each, while the backslashes went in
    // unchanged.
    EXPECT_EQ(ini.TMemIniFile::ReadString(u"S", u"k", u""), u"a\\nb\\tc\\rd\\e\\\\");
    EXPECT_EQ(ini.ReadString(u"S", u"k", u""), u"a\nb\tc\rd\\e\\\\");
}

TEST(TMyIniFile, UnescapesStoredTextAndTheDefault) {
    TMyIniFile ini;
    ini.SetStrings(Lines({u"[STRINGS]",
                          u"213=Can't modify the built-in default profile.\\nPlease rename it before saving.",
                          u"312=Multi-character substitution (A = /-\\)", u"x=\\\\n\\q"}));
    EXPECT_EQ(ini.ReadString(u"STRINGS", u"213", u""),
              u"Can't modify the built-in default profile.\nPlease rename it before saving.");
    EXPECT_EQ(ini.ReadString(u"STRINGS", u"312", u""), u"Multi-character substitution (A = /-\\)");
    // A backslash does not protect the next one in this form. Of \\n\q the first backslash stays,
    // the following \n becomes a line break, and \q stays as it is.
    EXPECT_EQ(ini.ReadString(u"STRINGS", u"x", u""), u"\\\n\\q");
    // In this form the default is decoded like a stored value, so a caller's default goes through
    // the same rules.
    EXPECT_EQ(ini.ReadString(u"STRINGS", u"absent", u"one\\ttwo"), u"one\ttwo");
}

// Every text comes back exactly through a written and reloaded file, whatever form the file had before.
TEST(TMyIniFile, EveryTextSurvivesTheFile) {
    const std::u16string values[] = {
        u"A\\nd",        u"\\t\\r\\n",           u"\\\\", u"a\\",    u"line\nfeed",
        u"real\ttab",    u"  blanks around  ",   u" ",    u"\r\n\t", u"\\u0041",
        u"\x01\x1F\x7F", u"日本語 \xD83D\xDE00", u"",     u"=;[x]",  u"\\",
        u"\\\\n\\"};
    for (const bool legacyFileFirst : {false, true}) {
        SCOPED_TRACE(legacyFileFirst ? "over a legacy file" : "new file");
        test::TempFolder dir;
        const auto file = dir / "round.ini";
        if (legacyFileFirst) test::WriteBytes(file, Utf16Le(u"[S]\r\nold=x\\ny\r\n"));
        {
            TMyIniFile ini(file);
            // Comes before the writes, so the new values go in under the reversible form. An entry
            // already loaded from the older form has to be converted with it, which the check of
            // "old" at the end confirms.
            ini.UseReversibleEscaping();
            for (std::size_t i = 0; i < std::size(values); ++i) ini.WriteString(u"S", ToU16(i), values[i]);
            ini.UpdateFile();
        }
        TMyIniFile again(file);
        // Nobody asks for the form on this object; it follows from the marker in the file.
        EXPECT_TRUE(again.Reversible());
        for (std::size_t i = 0; i < std::size(values); ++i)
            EXPECT_EQ(again.ReadString(u"S", ToU16(i), u"?"), values[i]) << "value " << i;
        if (legacyFileFirst) {
            EXPECT_EQ(again.ReadString(u"S", u"old", u""), u"x\ny");
        }
    }
}

TEST(TMyIniFile, ReversibleFormInTheFile) {
    TMyIniFile ini;
    ini.UseReversibleEscaping();
    ini.WriteString(u"S", u"k", u" A\\nd\t\n\x01 ");
    EXPECT_EQ(ini.TMemIniFile::ReadString(u"S", u"k", u""), u"\\u0020A\\\\nd\\t\\n\\u0001\\u0020");
    // Unknown or broken sequences stay as they stand; the default is not unescaped.
    ini.SetStrings(Lines({u"[MAIN]", u"FormatVersion=2", u"[S]", u"k=\\q\\u12\\u00zz\\"}));
    EXPECT_TRUE(ini.Reversible());
    EXPECT_EQ(ini.ReadString(u"S", u"k", u""), u"\\q\\u12\\u00zz\\");
    // Unlike in the older form, the default comes back exactly as given.
    EXPECT_EQ(ini.ReadString(u"S", u"absent", u"one\\ttwo"), u"one\\ttwo");
}

// A file without the marker reads as it always did, and keeps that reading when it is written again.
TEST(TMyIniFile, LegacyFileReadsAsBeforeAndKeepsItsReadingWhenRewritten) {
    test::TempFolder dir;
    const auto file = dir / "legacy.ini";
    // FormatVersion=1 does not count as the marker, so the file is read by the older rules. In
    // C:\dir\r\x just the \r is decoded, and \d and \x stay.
    test::WriteBytes(file, Utf16Le(u"[MAIN]\r\nFormatVersion=1\r\n[PATTERN1]\r\nName=Bank\r\n"
                                   u"Pattern=A\\nd\\t\r\nExclSymbols=C:\\dir\\r\\x\r\n"));
    std::u16string pattern;
    std::u16string excluded;
    {
        TMyIniFile ini(file);
        EXPECT_FALSE(ini.Reversible());
        pattern = ini.ReadString(u"PATTERN1", u"Pattern", u"");
        excluded = ini.ReadString(u"PATTERN1", u"ExclSymbols", u"");
        EXPECT_EQ(pattern, u"A\nd\t");
        EXPECT_EQ(excluded, u"C:\\dir\r\\x");
        // Each value has to be rewritten before the marker goes in. With the marker alone, the old
        // text would be read by the new rules.
        ini.UpdateFile();  // converts, then writes the marker
    }
    const auto lines = SplitUtf16LeLines(test::ReadBytes(file));
    EXPECT_THAT(lines, ::testing::Contains(u"FormatVersion=2"));
    TMyIniFile again(file);
    EXPECT_TRUE(again.Reversible());
    EXPECT_EQ(again.ReadString(u"PATTERN1", u"Pattern", u""), pattern);
    EXPECT_EQ(again.ReadString(u"PATTERN1", u"ExclSymbols", u""), excluded);
    EXPECT_EQ(again.ReadString(u"PATTERN1", u"Name", u""), u"Bank");
}

// --- Writing the file -----------------------------------------------------------------------------------

TEST(TMemIniFileUpdate, WritesTheKnownDocumentByteForByte) {
    test::TempFolder dir;
    const auto file = dir / "out.ini";
    // Longer than the new document, so any of it left over at the end of the file would show in
    // the byte comparison.
    test::WriteBytes(file,
                     "old content that is longer than the new one ......................................");
    TMyIniFile doc(file);  // text without any section loads as an empty document
    doc.WriteInteger(u"MAIN", u"Left", 10);
    doc.WriteBool(u"MAIN", u"StayOnTop", true);
    doc.WriteString(u"PATTERN1", u"Name", u"Two\nlines");
    doc.WriteString(u"PATTERN1", u"Pattern", u"A\tB\r\\\\x");
    doc.WriteString(u"PATTERN1", u"ExclSymbols", u" x y ");
    doc.UpdateFile();
    EXPECT_EQ(test::ReadBytes(file), test::ReadBytes(test::Fixture("written_form.ini")));
    // No helper file may remain beside the result.
    EXPECT_THAT(test::Listing(dir.Path()), ElementsAre("out.ini"));
}

// A document without sections still writes its byte order mark, the two bytes FF FE.
TEST(TMemIniFileUpdate, EmptyDocumentIsJustTheMark) {
    test::TempFolder dir;
    TMemIniFile ini(dir / "empty.ini");
    ini.UpdateFile();
    EXPECT_EQ(test::ReadBytes(dir / "empty.ini"), "\xFF\xFE");
}

// Windows has no mode bits (AtomicFileWinTest checks that a replaced file keeps its access list).
#if KW_TEST_POSIX
TEST(TMemIniFileUpdate, KeepsAccessRightsOfTheReplacedFile) {
    test::TempFolder dir;
    const auto file = dir / "rights.ini";
    test::WriteBytes(file, "");
    // Narrower than what a newly created file usually gets, so a rewrite that replaced the file
    // without carrying its rights over would show.
    std::filesystem::permissions(file,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    TMemIniFile ini(file);
    ini.WriteString(u"A", u"b", u"c");
    ini.UpdateFile();
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}
#endif

TEST(TMemIniFileUpdate, ReadOnlyFileIsLeftAlone) {
#if KW_TEST_POSIX
    // Root is not held back by mode bits, so the write would succeed and the expectation below
    // would fail.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
#endif
    test::TempFolder dir;
    const auto file = dir / "locked.ini";
    test::WriteBytes(file, "locked");
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    TMemIniFile ini(file);
    ini.WriteString(u"A", u"b", u"c");
    // On POSIX, renaming another file over this one needs rights to the folder only, so the
    // refusal has to come from looking at the file's own rights.
    EXPECT_THROW(ini.UpdateFile(), Exception);
    EXPECT_EQ(test::ReadBytes(file), "locked");
    EXPECT_THAT(test::Listing(dir.Path()), ElementsAre("locked.ini"));
    // Windows refuses to remove a read-only file: writable again for the clean-up.
    std::filesystem::permissions(file, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

// Asked before any change is made, so the window can say once that changes will not be kept; the probe
// leaves nothing behind.
TEST(TMemIniFileUpdate, FileCanBeWrittenAnswersAsTheWriterWould) {
    test::TempFolder dir;
    const auto plain = dir / "plain";
    test::WriteBytes(plain, "keep");
    test::WriteBytes(dir / "present.ini", "[A]\r\nb=c\r\n");
    std::filesystem::create_directory(dir / "taken.ini");
    struct Case {
        std::filesystem::path file;
        bool writable;
    };
    // Absent files count as writable if their folder exists, for a missing folder is not created.
    // The others have no name, a plain file where the folder should be, or a folder in the place
    // of the file.
    const Case cases[] = {
        {dir / "absent.ini", true},          {dir / "present.ini", true},        {{}, false},
        {plain / "under-a-file.ini", false}, {dir / "missing" / "x.ini", false}, {dir / "taken.ini", false},
    };
    for (const Case& c : cases) EXPECT_EQ(TMemIniFile(c.file).FileCanBeWritten(), c.writable) << c.file;
    // absent.ini is not in the list: asking whether it can be written must not create it.
    EXPECT_THAT(test::Listing(dir.Path()), ElementsAre("plain", "present.ini", "taken.ini"));
    EXPECT_EQ(test::ReadBytes(plain), "keep");
}

TEST(TMemIniFileUpdate, AReadOnlyOrUnreadableFileCannotBeWritten) {
#if KW_TEST_POSIX
    if (::geteuid() == 0) GTEST_SKIP() << "root may read and write any file";
#endif
    test::TempFolder dir;
    const auto file = dir / "locked.ini";
    test::WriteBytes(file, "locked");
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    // A new object is made for each question, because the file is read on construction and its
    // rights change in between.
    EXPECT_FALSE(TMemIniFile(file).FileCanBeWritten());
    std::filesystem::permissions(file, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_TRUE(TMemIniFile(file).FileCanBeWritten());
#if KW_TEST_POSIX
    std::filesystem::permissions(file, std::filesystem::perms::none);
    EXPECT_FALSE(TMemIniFile(file).FileCanBeWritten());
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
#endif
}

// Constructing and editing succeed for all three targets; the failure comes out when UpdateFile is
// called, and as an exception, so a caller has to be ready for it there.
TEST(TMemIniFileUpdate, FailureRaisesAndLeavesNothingBehind) {
    test::TempFolder dir;
    const auto notAFolder = dir / "plain";
    test::WriteBytes(notAFolder, "keep");
    std::filesystem::create_directory(dir / "taken.ini");
    for (const auto& target : {std::filesystem::path(), notAFolder / "x.ini", dir / "taken.ini"}) {
        TMemIniFile ini(target);
        ini.WriteString(u"A", u"b", u"c");
        EXPECT_THROW(ini.UpdateFile(), Exception) << target;
    }
    EXPECT_EQ(test::ReadBytes(notAFolder), "keep");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.ini"));
    // The plain file and the folder are still there, and no partly written file has joined them.
    EXPECT_THAT(test::Listing(dir.Path()), ElementsAre("plain", "taken.ini"));
}

#ifdef KW_HAVE_FILE_SIZE_LIMIT
TEST(TMemIniFileUpdate, DiskFullMidWriteKeepsTheOldFileWhole) {
    test::TempFolder dir;
    const auto file = dir / "full.ini";
    const std::string old = test::Utf16Le(u"[MAIN]\r\nLeft=1\r\n\r\n");
    test::WriteBytes(file, old);
    TMyIniFile ini(file);
    // Each entry takes at least 16 bytes in UTF-16, as in "Key0=0" with its line end, so 2000 of
    // them go far beyond the 4096 bytes allowed below.
    for (int i = 0; i < 2000; ++i) ini.WriteInteger(u"BIG", u"Key" + ToU16(i), i);
    {
        // The limit ends with this block, before the test reads the file back.
        test::FileSizeLimit limit(4096);
        EXPECT_THROW(ini.UpdateFile(), Exception);
    }
    // The old bytes can survive a write that breaks off halfway only if the new text is not
    // written over them in place.
    EXPECT_EQ(test::ReadBytes(file), old);
    EXPECT_THAT(test::Listing(dir.Path()), ElementsAre("full.ini"));
}
#endif

}  // namespace
}  // namespace kw
