/*
 * Checks how a user's own word list is read: bytes are split into lines, trimmed, checked and
 * stripped of repeats, and the outcome comes back as either a list or an error with its line. The
 * table of cases goes through real files in a folder that each test creates and removes. Later
 * tests call the parser directly for lengths, counts and warnings, and the loader for paths and
 * files that cannot be used. An error and a list exclude each other, so the error is looked at
 * before the list is touched.
 */
#include "support/WordListFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace kw {
namespace {

// Copies the words out in index order, so comparing the result also checks that the file's order
// was kept.
std::vector<std::string> WordsOf(const WordList& list) {
    std::vector<std::string> words;
    for (int i = 0; i < list.Size(); ++i) words.emplace_back(list.Utf8Word(i));
    return words;
}

struct ListCase {
    const char* name;
    std::string bytes;
    std::u16string separator;
    WordListError error;
    int line;                        // of the error
    std::vector<std::string> words;  // when taken, in the file's order
    int duplicates;
    int blankLines;
    bool prefixes;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of a dump
// of the struct's bytes.
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

using E = WordListError;

// Each case is written to a file and loaded, as the window and keywright-cli load it.
class OwnWordListFile : public ::testing::TestWithParam<ListCase> {
protected:
    // The process id keeps test processes that run at the same time out of each other's folder.
    // Tests within one process share the name, one after another, and TearDown empties it between
    // them.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("kw-OwnWordListFile-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
};

TEST_P(OwnWordListFile, Loads) {
    const ListCase& c = GetParam();
    const auto file = dir / "words.txt";
    // Binary mode keeps CR, LF and NUL bytes exactly as the case spells them. The stream is a
    // temporary, closed at the end of this statement, so the bytes are on disk before the load.
    std::ofstream(file, std::ios::binary) << c.bytes;
    const WordListLoad load = LoadWordListFile(file, c.separator);
    EXPECT_EQ(load.error, c.error);
    EXPECT_EQ(load.line, c.line);
    EXPECT_EQ(load.duplicates, c.duplicates);
    EXPECT_EQ(load.blankLines, c.blankLines);
    // A refused file yields no list at all, not the words read before the error, so the test must
    // return before the checks that dereference it.
    if (c.error != E::None) {
        EXPECT_EQ(load.list, nullptr);
        EXPECT_FALSE(WordListErrorText(load).empty());
        return;
    }
    ASSERT_NE(load.list, nullptr);
    EXPECT_EQ(WordsOf(*load.list), c.words);
    // Counts the different words that were kept; repeats appear only in the duplicates figure.
    EXPECT_EQ(load.words, static_cast<int>(c.words.size()));
    EXPECT_EQ(load.prefixes, c.prefixes);
    EXPECT_TRUE(WordListErrorText(load).empty());
}

// In Duplicates, six lines give three words and three repeats, because " sun" is trimmed before it
// is compared. In BlankLinesAndBlanksAround, a line of spaces and tabs counts as blank, and the
// wide and no-break spaces are trimmed too. Cases with a NUL inside pass the length, 10, to
// std::string, since a plain literal would end at the first NUL. A word of 65 letters is one too
// long. OneWordTwice leaves one different word, which is too few.
INSTANTIATE_TEST_SUITE_P(
    Cases, OwnWordListFile,
    ::testing::Values(
        ListCase{"Plain", "sun\nmoon\nstar\n", u" ", E::None, 0, {"sun", "moon", "star"}, 0, 0, false},
        ListCase{"NoFinalLineFeed", "sun\nmoon", u" ", E::None, 0, {"sun", "moon"}, 0, 0, false},
        ListCase{"BlankLinesAndBlanksAround",
                 "  sun \t\n\n \t \nmoon\u3000\n\u00A0star\r\n",
                 u"-",
                 E::None,
                 0,
                 {"sun", "moon", "star"},
                 0,
                 2,
                 false},
        ListCase{"Duplicates",
                 "sun\nmoon\nsun\n sun\nmoon\nstar\n",
                 u" ",
                 E::None,
                 0,
                 {"sun", "moon", "star"},
                 3,
                 0,
                 false},
        ListCase{"ByteOrderMark", "\xEF\xBB\xBFsun\nmoon\n", u" ", E::None, 0, {"sun", "moon"}, 0, 0, false},
        ListCase{
            "CrLf", "sun\r\nmoon\r\n\r\nstar\r\n", u" ", E::None, 0, {"sun", "moon", "star"}, 0, 1, false},
        ListCase{"CrOnly", "sun\rmoon\r", u" ", E::None, 0, {"sun", "moon"}, 0, 0, false},
        ListCase{"NonLatin",
                 "élève\n日本\n\U0001D538x\n",
                 u" ",
                 E::None,
                 0,
                 {"élève", "日本", "\U0001D538x"},
                 0,
                 0,
                 false},
        // A blank inside a word is part of it unless the separator is a blank.
        ListCase{"BlankInsideWithAnotherSeparator",
                 "ice cream\nsun\n",
                 u"-",
                 E::None,
                 0,
                 {"ice cream", "sun"},
                 0,
                 0,
                 false},
        ListCase{"SeparatorInWord",
                 "sun\n\nmoon\nice cream\nstar\n",
                 u" ",
                 E::SeparatorInWord,
                 4,
                 {},
                 0,
                 1,
                 false},
        ListCase{"SeparatorOutsideTheBmp",
                 "sun\nmo\U0001F511on\n",
                 u"\U0001F511",
                 E::SeparatorInWord,
                 2,
                 {},
                 0,
                 0,
                 false},
        // With no separator, any word may be taken; one that starts another is flagged.
        ListCase{"PrefixesWithoutSeparator",
                 "sunday\nmoon\nsun\n",
                 u"",
                 E::None,
                 0,
                 {"sunday", "moon", "sun"},
                 0,
                 0,
                 true},
        ListCase{"InvalidUtf8",
                 "sun\nmoon\nst\xFF"
                 "ar\n",
                 u" ",
                 E::NotUtf8,
                 3,
                 {},
                 0,
                 0,
                 false},
        ListCase{"EncodedSurrogate", "sun\n\xED\xA0\x80\n", u" ", E::NotUtf8, 2, {}, 0, 0, false},
        ListCase{"Utf16File", std::string("\xFF\xFEs\0u\0n\0\n\0", 10), u" ", E::NotUtf8, 1, {}, 0, 0, false},
        ListCase{"ControlCharacter", "sun\nmo\ton\n", u" ", E::ControlCharacter, 2, {}, 0, 0, false},
        ListCase{"NulByte", std::string("sun\nmo\0on\n", 10), u" ", E::ControlCharacter, 2, {}, 0, 0, false},
        ListCase{
            "WordTooLong", "sun\n" + std::string(65, 'a') + "\n", u" ", E::WordTooLong, 2, {}, 0, 0, false},
        ListCase{"OneWordTwice", "sun\n\nsun\n", u" ", E::TooFewWords, 0, {}, 1, 1, false},
        ListCase{"Empty", "", u" ", E::TooFewWords, 0, {}, 0, 0, false}));

// Three words at the edge of what is accepted show which unit each length is counted in: the limit
// of 64 lets the second word pass although it takes 128 bytes.
TEST(OwnWordList, LongWordsAndTheLongestWordInCodeUnits) {
    std::string bytes = std::string(64, 'a') + "\n";
    for (int i = 0; i < 64; ++i) bytes += "é";  // 64 characters, 128 bytes
    bytes += "\n\U0001D538\U0001D539\n";        // two characters, four code units
    const WordListLoad load = ParseWordList(bytes, u" ");
    ASSERT_EQ(load.error, WordListError::None);
    EXPECT_EQ(load.list->Size(), 3);
    // The 64 is reached by the first two words alike; counting bytes would give 128.
    EXPECT_EQ(load.list->LongestWord(), 64);
    EXPECT_EQ(load.list->Word(2), u"\U0001D538\U0001D539");
    // Both words have two characters, but the first takes two surrogate pairs, so the answer is 4
    // code units.
    EXPECT_EQ(ParseWordList("\U0001D538\U0001D539\nab\n", u"").list->LongestWord(), 4);
}

TEST(OwnWordList, ShortListsAreTakenWithAWarning) {
    std::string bytes;
    // Makes w0 to w1294, one word short of the limit at which the warning stops.
    for (int i = 0; i < FewOwnListWords - 1; ++i) bytes += "w" + std::to_string(i) + "\n";
    WordListLoad load = ParseWordList(bytes, u" ");
    ASSERT_EQ(load.error, WordListError::None);
    // The warning stands beside a successful load: the error is None and the list can be used.
    EXPECT_TRUE(load.fewWords);
    EXPECT_NEAR(load.bitsPerWord, std::log2(1295.0), 1e-12);
    ASSERT_EQ(WordListNotes(load).size(), 1u);
    EXPECT_EQ(WordListNotes(load)[0],
              "only 1295 different words: 10.34 bits a word (a list of 7,776 words gives 12.92)");

    // Of these three lines only w1295 is new, which brings the list to 1296 different words and
    // ends the warning. The other two are repeats, so the one note left speaks of them.
    bytes += "w1295\nw0\nw1\n";
    load = ParseWordList(bytes, u" ");
    EXPECT_FALSE(load.fewWords);
    EXPECT_EQ(load.words, 1296);
    EXPECT_EQ(WordListNotes(load), std::vector<std::string>{"2 repeated words dropped"});
    // Each load is a list of its own, told apart where its figures are kept.
    EXPECT_NE(ParseWordList(bytes, u" ").list->Id(), load.list->Id());
    EXPECT_GT(load.list->Id(), 10u);
}

class OwnWordListFiles : public test::TempFolderTest {};

TEST_F(OwnWordListFiles, Errors) {
    WordListLoad load = LoadWordListFile(dir / "none.txt", u" ");
    EXPECT_EQ(load.error, WordListError::Missing);
    EXPECT_EQ(WordListErrorText(load), "no such file");
    // An empty path is reported as a missing file too.
    EXPECT_EQ(LoadWordListFile({}, u" ").error, WordListError::Missing);

    // The path exists but is a folder, so it must give a different error from a missing file.
    load = LoadWordListFile(dir, u" ");
    EXPECT_EQ(load.error, WordListError::Unreadable);
    EXPECT_EQ(WordListErrorText(load), "cannot read the file: not a file");

    // One byte over the limit is enough to be refused.
    std::ofstream(dir / "big.txt", std::ios::binary) << std::string(MaxWordListFileBytes + 1, 'a');
    EXPECT_EQ(LoadWordListFile(dir / "big.txt", u" ").error, WordListError::TooLarge);
    // The parser keeps the limit itself, for text that did not come through a file. The input is
    // all line feeds, so TooLarge rather than TooFewWords shows that the size is checked first.
    EXPECT_EQ(ParseWordList(std::string(MaxWordListFileBytes + 1, '\n'), u" ").error,
              WordListError::TooLarge);

    std::ofstream(dir / "tab.txt", std::ios::binary) << "sun\n\nmo\ton\n";
    EXPECT_EQ(WordListErrorText(LoadWordListFile(dir / "tab.txt", u" ")),
              "line 3: the word holds a control character (such as a tab)");
    std::ofstream(dir / "space.txt", std::ios::binary) << "sun\nice cream\n";
    EXPECT_EQ(WordListErrorText(LoadWordListFile(dir / "space.txt", u" ")),
              "line 2: the word contains the separator");
}

}  // namespace
}  // namespace kw
