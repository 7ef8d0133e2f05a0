/*
 * Checks which settings file a POSIX installation uses and how that file is made. A table of cases
 * passes plain values to ChooseSettingsLocation, while the SettingsFileCreation tests run
 * PrepareSettingsFile and CreatePrivateFile on a scratch folder and look at the resulting paths,
 * modes and contents. That fixture changes the umask and XDG_CONFIG_HOME, which belong to the
 * whole process, so TearDown puts both back and no other thread may depend on them meanwhile.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "support/SettingsLocation.h"

namespace fs = std::filesystem;

namespace kw {
namespace {

struct LocationCase {
    const char* name;
    const char* executable;
    const char* installBindir;
    bool fileBesideExists;
    const char* xdgConfigHome;
    const char* home;
    const char* expectedFile;
    // True in the rows whose file lies in a configuration folder, false in those whose file lies
    // beside the executable.
    bool perUser;
};

class SettingsLocationRule : public ::testing::TestWithParam<LocationCase> {};

TEST_P(SettingsLocationRule, ChoosesTheFile) {
    const LocationCase& c = GetParam();
    const SettingsLocation location =
        ChooseSettingsLocation({c.executable, c.installBindir, c.fileBesideExists, c.xdgConfigHome, c.home});
    EXPECT_EQ(location.file, fs::path(c.expectedFile));
    EXPECT_EQ(location.perUser, c.perUser);
}

// A program counts as installed when its own folder is the install folder. "/usr/local/bin/"
// therefore has to match "/usr/local/bin/keywright" despite the final slash, while
// "/home/ann/apps/kw/usr/bin" must not match "/usr/bin" just because it ends the same way. An
// empty string stands for a variable or folder that is not set.
const LocationCase kLocationCases[] = {
    // installed: the per-user configuration folder
    {"Installed", "/usr/bin/keywright", "/usr/bin", false, "", "/home/ann",
     "/home/ann/.config/keywright/keywright.ini", true},
    {"InstalledWithXdgConfigHome", "/usr/bin/keywright", "/usr/bin", false, "/tmp/cfg", "/home/ann",
     "/tmp/cfg/keywright/keywright.ini", true},
    {"InstalledBindirWithSlash", "/usr/local/bin/keywright", "/usr/local/bin/", false, "", "/home/ann",
     "/home/ann/.config/keywright/keywright.ini", true},
    {"RelativeXdgConfigHomeIsIgnored", "/usr/bin/keywright", "/usr/bin", false, "cfg", "/home/ann",
     "/home/ann/.config/keywright/keywright.ini", true},
    // portable: an existing file beside the executable wins, even when installed
    {"ExistingFileBesideWins", "/usr/bin/keywright", "/usr/bin", true, "", "/home/ann",
     "/usr/bin/keywright.ini", false},
    // anywhere else: beside the executable
    {"BuildFolder", "/work/kw/build/dev/src/ui/keywright", "/usr/bin", false, "", "/home/ann",
     "/work/kw/build/dev/src/ui/keywright.ini", false},
    {"UnpackedCopy", "/home/ann/apps/kw/usr/bin/keywright", "/usr/bin", false, "/tmp/cfg", "/home/ann",
     "/home/ann/apps/kw/usr/bin/keywright.ini", false},
    {"NoInstallFolderCompiledIn", "/usr/bin/keywright", "", false, "", "/home/ann", "/usr/bin/keywright.ini",
     false},
    {"InstalledWithoutAnyHome", "/usr/bin/keywright", "/usr/bin", false, "", "", "/usr/bin/keywright.ini",
     false},
};

// The names become part of the test names, so they must be unique and use nothing but letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsLocationRule, ::testing::ValuesIn(kLocationCases),
                         [](const ::testing::TestParamInfo<LocationCase>& c) {
                             return std::string(c.param.name);
                         });

// A scratch folder, an environment variable set for the test, and a umask that would let everyone in.
class SettingsFileCreation : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so the pattern has to be a writable array.
        char pattern[] = "/tmp/kw-location-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        // The "config" folder is left out on purpose of this step: the tests check whether the
        // code under test makes it.
        fs::create_directories(root / "bin");
        // With no bits masked, a mode asked for reaches the disk unchanged, so 0600 in a test
        // proves that the code asked for 0600 and did not lean on the user's umask.
        oldMask = ::umask(0);
        // Copied into a string because the pointer from getenv may not survive the setenv that
        // follows.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldXdg = old;
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    }
    void TearDown() override {
        ::umask(oldMask);
        if (oldXdg)
            ::setenv("XDG_CONFIG_HOME", oldXdg->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(root);
    }
    // The mask drops the file type bits and keeps the permission bits: a regular file with st_mode
    // 0100600 gives 0600.
    static unsigned Mode(const fs::path& p) {
        struct stat st {};
        EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
        return st.st_mode & 07777;
    }

    fs::path root;
    mode_t oldMask = 0;
    std::optional<std::string> oldXdg;
};

TEST_F(SettingsFileCreation, InstalledProgramGetsAPrivateFileInAPrivateFolder) {
    const fs::path file = PrepareSettingsFile(root / "bin" / "keywright", root / "bin");
    EXPECT_EQ(file, root / "config" / "keywright" / "keywright.ini");
    EXPECT_EQ(Mode(root / "config"), 0700u);
    EXPECT_EQ(Mode(root / "config" / "keywright"), 0700u);
    EXPECT_EQ(Mode(file), 0600u);
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_FALSE(fs::exists(root / "bin" / "keywright.ini"));
}

TEST_F(SettingsFileCreation, ExistingSettingsAndFoldersAreLeftAsTheyAre) {
    fs::create_directories(root / "config" / "keywright");
    // 0750 here and 0640 below differ from the 0700 and 0600 given to new entries, so a stray
    // change of mode would show.
    fs::permissions(root / "config" / "keywright", fs::perms(0750));
    const fs::path existing = root / "config" / "keywright" / "keywright.ini";
    std::ofstream(existing) << "kept";
    fs::permissions(existing, fs::perms(0640));

    EXPECT_EQ(PrepareSettingsFile(root / "bin" / "keywright", root / "bin"), existing);
    EXPECT_EQ(Mode(root / "config" / "keywright"), 0750u);
    EXPECT_EQ(Mode(existing), 0640u);
    std::ifstream in(existing);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "kept");
}

TEST_F(SettingsFileCreation, FileBesideTheInstalledExecutableIsThePortableMode) {
    std::ofstream(root / "bin" / "keywright.ini") << "";
    EXPECT_EQ(PrepareSettingsFile(root / "bin" / "keywright", root / "bin"), root / "bin" / "keywright.ini");
    EXPECT_FALSE(fs::exists(root / "config"));
}

TEST_F(SettingsFileCreation, ElsewhereNothingIsCreated) {
    fs::create_directories(root / "build");
    EXPECT_EQ(PrepareSettingsFile(root / "build" / "keywright", root / "bin"),
              root / "build" / "keywright.ini");
    EXPECT_FALSE(fs::exists(root / "build" / "keywright.ini"));
    EXPECT_FALSE(fs::exists(root / "config"));
}

TEST_F(SettingsFileCreation, FolderThatCannotBeMadeIsReported) {
    // A regular file stands where a folder is needed. This fails even for root, which a folder
    // without write permission would not.
    std::ofstream(root / "blocker") << "";
    const IoResult created = CreatePrivateFile(root / "blocker" / "keywright" / "keywright.ini");
    EXPECT_FALSE(created.ok());
    EXPECT_EQ(created.message(), "cannot create the folder: Not a directory");
}

}  // namespace
}  // namespace kw
