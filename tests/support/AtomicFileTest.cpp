/*
 * Drives AtomicFile on real files and checks the rights, content and folder entries it leaves.
 * Bytes go to a temporary file, which already has its final rights while being written, and reach
 * the target name at Commit; without Commit the old file stays. A failed opening is remembered, so
 * the Write and Commit after it fail too. A FIFO is the exception: it is written in place. The
 * tests work in the fixture's folder dir, where the entry count shows any temporary file left
 * behind.
 */
#include "support/AtomicFile.h"

#include <gtest/gtest.h>

#include "TempFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using kw::AtomicFile;

// Opens, writes the whole content and commits, as the program's writers do.
kw::IoResult WriteWhole(const fs::path& target, std::string_view bytes, unsigned mode,
                        AtomicFile::Rights rights) {
    // On a failed Write the early return skips Commit, so the target keeps its old content.
    AtomicFile file(target, mode, rights);
    if (kw::IoResult written = file.Write(bytes); !written.ok()) return written;
    return file.Commit();
}

class AtomicFileTest : public kw::test::TempFolderTest {
protected:
    // The mode is set by chmod after creation because the umask would cut it: under 077 a file
    // created with 0666 ends up 0600.
    static void Plant(const fs::path& file, const std::string& content, unsigned mode) {
        std::ofstream(file, std::ios::binary) << content;
        ::chmod(file.c_str(), mode);
    }
    static unsigned ModeOf(const fs::path& file) {
        // lstat describes a symlink itself and does not follow it, so a link left in place cannot
        // pass for the new file.
        struct stat info {};
        EXPECT_EQ(::lstat(file.c_str(), &info), 0) << file;
        return info.st_mode & 07777;
    }
    std::size_t Entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }
};

TEST_F(AtomicFileTest, RightsFollowThePolicyWhateverTheUmask) {
    struct Case {
        const char* name;
        int planted;  // mode of a file already at the name, or -1 for none
        unsigned mode;
        AtomicFile::Rights rights;
        unsigned expected;
    };
    // Exactly ignores the rights of a planted file. KeepExisting takes them over, so the last row
    // asks for 0644 and gets 0640; its mode argument counts only where no file exists.
    const Case cases[] = {
        {"new secret", -1, 0600, AtomicFile::Rights::Exactly, 0600},
        {"over a planted 0666 file", 0666, 0600, AtomicFile::Rights::Exactly, 0600},
        {"new settings file", -1, 0644, AtomicFile::Rights::KeepExisting, 0644},
        {"settings kept as the user set them", 0640, 0644, AtomicFile::Rights::KeepExisting, 0640},
    };
    // The strict mask makes the third row telling: 0644 cut by 077 is 0600, so 0644 appears only
    // if the mode is set regardless of the mask.
    const mode_t oldMask = ::umask(077);
    for (const auto& c : cases) {
        const fs::path file = dir / "out";
        // Clears the result of the row before, so that a row with -1 really starts without a file.
        fs::remove(file);
        if (c.planted >= 0) Plant(file, "old", static_cast<unsigned>(c.planted));
        AtomicFile out(file, c.mode, c.rights);
        ASSERT_TRUE(out.IsOpen()) << c.name << ": " << out.Status().message();
        // Checked before the first Write: rights tightened only at Commit would leave a secret
        // readable until then.
        EXPECT_EQ(ModeOf(out.TempPath()), c.expected) << c.name << " (while writing)";
        ASSERT_TRUE(out.Write("new ").ok() && out.Write("content").ok());
        ASSERT_TRUE(out.Commit().ok()) << out.Status().message();
        EXPECT_EQ(Read(file), "new content") << c.name;
        EXPECT_EQ(ModeOf(file), c.expected) << c.name;
        EXPECT_EQ(Entries(), 1u) << c.name;
    }
    ::umask(oldMask);
}

TEST_F(AtomicFileTest, ASymlinkIsReplacedAndItsTargetLeftAlone) {
    // 0755 and "keep" differ from what is written below, so a write or chmod that followed the
    // link would show.
    Plant(dir / "shared", "keep", 0755);
    fs::create_symlink(dir / "shared", dir / "link");
    EXPECT_EQ(WriteWhole(dir / "link", "secret", 0600, AtomicFile::Rights::Exactly).message(), "");
    EXPECT_FALSE(fs::is_symlink(dir / "link"));
    EXPECT_EQ(ModeOf(dir / "link"), 0600u);
    EXPECT_EQ(Read(dir / "shared"), "keep");
    EXPECT_EQ(ModeOf(dir / "shared"), 0755u);
}

TEST_F(AtomicFileTest, BadTargetsFailOnOpeningAndLeaveNothing) {
    // A folder, a file in a folder that does not exist, and an empty path.
    for (const fs::path& target : {dir, dir / "missing" / "x", fs::path()}) {
        AtomicFile out(target, 0600, AtomicFile::Rights::Exactly);
        EXPECT_FALSE(out.IsOpen()) << target;
        EXPECT_FALSE(out.Status().message().empty()) << target;
        EXPECT_FALSE(out.Write("x").ok());
        EXPECT_FALSE(out.Commit().ok());
    }
    EXPECT_NE(WriteWhole(dir, "x", 0600, AtomicFile::Rights::Exactly).message().find("it is a folder"),
              std::string::npos);
    // Zero entries also shows that the "missing" folder was not created on the way.
    EXPECT_EQ(Entries(), 0u);
}

// A second Commit or a late Write must not report success for bytes that went nowhere.
TEST_F(AtomicFileTest, NothingIsWrittenAfterCommit) {
    AtomicFile out(dir / "out", 0600, AtomicFile::Rights::Exactly);
    ASSERT_TRUE(out.Write("done").ok());
    ASSERT_TRUE(out.Commit().ok());
    const kw::IoResult late = out.Write("more");
    EXPECT_FALSE(late.ok());
    EXPECT_EQ(late.message(), "the file is closed");
    EXPECT_FALSE(out.Commit().ok());
    EXPECT_EQ(Read(dir / "out"), "done");
}

TEST_F(AtomicFileTest, WithoutCommitTheOldFileStays) {
    Plant(dir / "out", "old", 0600);
    {
        // The inner scope destroys the file uncommitted, and the checks after it see what the
        // destructor left.
        AtomicFile out(dir / "out", 0600, AtomicFile::Rights::Exactly);
        ASSERT_TRUE(out.Write("half").ok());
    }
    EXPECT_EQ(Read(dir / "out"), "old");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(AtomicFileTest, ANonRegularFileIsWrittenInPlace) {
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // The reader end, opened first so that opening for writing does not wait.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    AtomicFile out(fifo, 0600, AtomicFile::Rights::Exactly);
    ASSERT_TRUE(out.IsOpen()) << out.Status().message();
    EXPECT_TRUE(out.InPlace());
    EXPECT_TRUE(out.TempPath().empty());
    ASSERT_TRUE(out.Write("through").ok());
    ASSERT_TRUE(out.Commit().ok()) << out.Status().message();
    // The array is zeroed and longer than the 7 bytes expected, so a terminator remains for the
    // std::string below.
    char got[16] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 7);
    EXPECT_EQ(std::string(got), "through");
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(fifo));
    // Still the 0644 from mkfifo although 0600 was asked for: Exactly does not touch the rights of
    // a target written in place.
    EXPECT_EQ(ModeOf(fifo), 0644u);
    EXPECT_EQ(Entries(), 1u);
}

}  // namespace
