/*
 * Checks the line storage and the writing of its lines to a file. LineStore keeps lines by index
 * and can also answer as if they were joined by one-character separators. WriteListFile turns a
 * store into UTF-16 text and returns a result whose message is empty on success. On failure the
 * old file must stay as it was, with nothing else left in the folder.
 */
#include "support/ListFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#if KW_TEST_POSIX
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#endif

#include "TempFolder.h"
#include "support/LineStore.h"

namespace {

namespace fs = std::filesystem;
using kw::LineStore;

TEST(LineStoreTest, KeepsLinesInOrderAndKnowsTheJoinedOffsets) {
    LineStore lines;
    for (const char16_t* line : {u"ab", u"", u"cde", u"\u00e9x"}) lines.Append(line);
    ASSERT_EQ(lines.Count(), 4u);
    EXPECT_EQ(lines.Line(0), u"ab");
    EXPECT_EQ(lines.Line(1), u"");
    EXPECT_EQ(lines.Line(2), u"cde");
    EXPECT_EQ(lines.Line(3), u"\u00e9x");
    // 2 + 0 + 3 + 2 characters, without separators; JoinedLength below adds the three between the
    // lines and gives 10.
    EXPECT_EQ(lines.CharCount(), 7u);
    EXPECT_EQ(lines.LongestLine(), 3u);
    // Both indexes are inclusive, so (2, 2) below gives a single line without a separator.
    EXPECT_EQ(lines.Join(0, 3, u"\n"), u"ab\n\ncde\n\u00e9x");
    EXPECT_EQ(lines.Join(2, 2, u"\n"), u"cde");
    // "ab\n\ncde\néx": lines start at 0, 3, 4 and 8; a separator belongs to the line before it.
    EXPECT_EQ(lines.JoinedLength(), 10u);
    const std::pair<std::uint64_t, std::size_t> cases[] = {{0, 0}, {2, 0}, {3, 1}, {4, 2},
                                                           {7, 2}, {8, 3}, {99, 3}};
    for (const auto& [offset, line] : cases) EXPECT_EQ(lines.LineAtJoined(offset), line) << offset;
    lines.Clear();
    EXPECT_TRUE(lines.Empty());
    EXPECT_EQ(lines.LongestLine(), 0u);
    lines.Append(u"z");
    EXPECT_EQ(lines.Line(0), u"z");
}

TEST(LineStoreTest, GrowsPastManyReallocations) {
    LineStore lines;
    for (int i = 0; i < 200000; ++i)
        lines.Append(std::u16string(static_cast<std::size_t>(i % 17), u'a' + i % 26));
    ASSERT_EQ(lines.Count(), 200000u);
    // 199999 % 17 is 11 and 199999 % 26 is 7, so the last line is eleven times 'h'.
    EXPECT_EQ(lines.Line(199999), std::u16string(199999 % 17, u'a' + 199999 % 26));
}

class ListFileTest : public kw::test::TempFolderTest {
#if KW_TEST_POSIX
protected:
    static unsigned ModeOf(const fs::path& file) {
        struct stat info {};
        EXPECT_EQ(::stat(file.c_str(), &info), 0);
        return info.st_mode & 07777;
    }
#endif
};

TEST_F(ListFileTest, WritesUtf16LittleEndianWithMarkAndCrLfAfterEveryLineOwnerOnly) {
    LineStore lines;
    lines.Append(u"a\u0416");
    lines.Append(u"b");
    const fs::path file = dir / "list.txt";
    {
        // Planted readable by everyone, so that rights carried over from the old file would show
        // in the mode check.
        std::ofstream(file) << "old";
        fs::permissions(file, fs::perms(0644));
    }
    EXPECT_EQ(kw::WriteListFile(file, lines).message(), "");
    // The length is given because the text contains zero bytes: 2 for the mark, 8 for the first
    // line and 6 for the second. The literal is split after the mark since "a" would otherwise be
    // read as part of the hex escape.
    EXPECT_EQ(Read(file), std::string("\xFF\xFE"
                                      "a\0\x16\x04\r\0\n\0"
                                      "b\0\r\0\n\0",
                                      16));
#if KW_TEST_POSIX
    // Replacing a world-readable file does not keep its rights: the list holds passwords. (On Windows:
    // AtomicFileWinTest checks the owner-only access list.)
    EXPECT_EQ(ModeOf(file), 0600u);
#endif
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    LineStore none;
    // An empty list still replaces the earlier content and leaves just the mark.
    EXPECT_EQ(kw::WriteListFile(file, none).message(), "");
    EXPECT_EQ(Read(file), "\xFF\xFE");
}

// A file size limit (RLIMIT_FSIZE) exists on POSIX only.
#if KW_TEST_POSIX
TEST_F(ListFileTest, AFailedWriteLeavesTheExistingFileAsItWas) {
    const fs::path file = dir / "list.txt";
    std::ofstream(file) << "old";
    LineStore lines;
    for (int i = 0; i < 100; ++i) lines.Append(u"0123456789abcdef");
    // A file size limit fails the write as a full disk does, whoever runs the test.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process; when it is ignored, the write returns an error
    // instead.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The list needs 2 + 100 * (16 + 2) * 2 = 3602 bytes, well over this cap.
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The message is kept and the limit lifted before any check runs, as the cap would also hit
    // test output that goes to a file.
    const std::string error = kw::WriteListFile(file, lines).message();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_NE(error.find("cannot write the file"), std::string::npos) << error;
    EXPECT_EQ(Read(file), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    // A missing folder and a folder given as the target must also be reported through the message.
    EXPECT_NE(kw::WriteListFile(dir / "missing" / "list.txt", lines).message(), "");
    EXPECT_NE(kw::WriteListFile(dir, lines).message(), "");
}
#endif

}  // namespace
