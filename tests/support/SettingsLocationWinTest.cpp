// The Windows rule: beside the executable unless its folder refuses new files (an installed copy under
// Program Files), then %APPDATA%\Keywright\keywright.ini; a keywright.ini beside the executable wins.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "TempFolder.h"
#include "support/SettingsLocation.h"

namespace fs = std::filesystem;

namespace kw {
namespace {

// One row of the Windows rule: four inputs, then the file and the perUser flag they must lead to.
struct WindowsCase {
    const char* name;
    // Paths are char16_t so that fs::path takes them as UTF-16; narrow strings would go through
    // the code page of the machine and could lose the Cyrillic and Chinese names.
    const char16_t* executable;
    bool fileBesideExists;
    // Given as a plain value, so a row can describe a folder that refuses new files without
    // needing one on the machine.
    bool folderWritable;
    const char16_t* appData;
    const char16_t* expectedFile;
    bool perUser;
};

class WindowsSettingsLocationRule : public ::testing::TestWithParam<WindowsCase> {};

TEST_P(WindowsSettingsLocationRule, ChoosesTheFile) {
    const WindowsCase& c = GetParam();
    const SettingsLocation location =
        ChooseWindowsSettingsLocation({c.executable, c.fileBesideExists, c.folderWritable, c.appData});
    EXPECT_EQ(location.file, fs::path(c.expectedFile));
    EXPECT_EQ(location.perUser, c.perUser);
}

// Only the first row reaches the per-user file: nothing beside the executable, a folder that
// refuses files and an absolute APPDATA. The other rows each change one of these conditions, and
// the answer falls back to the executable's folder, also when that folder is not writable.
const WindowsCase kWindowsCases[] = {
    {"Installed", u"C:\\Program Files\\Keywright\\keywright.exe", false, false,
     u"C:\\Users\\Анна\\AppData\\Roaming", u"C:\\Users\\Анна\\AppData\\Roaming\\Keywright\\keywright.ini",
     true},
    {"ExistingFileBesideWins", u"C:\\Program Files\\Keywright\\keywright.exe", true, false,
     u"C:\\Users\\ann\\AppData\\Roaming", u"C:\\Program Files\\Keywright\\keywright.ini", false},
    {"WritableFolderIsPortable", u"D:\\Tools\\密码\\keywright.exe", false, true,
     u"C:\\Users\\ann\\AppData\\Roaming", u"D:\\Tools\\密码\\keywright.ini", false},
    {"NoAppDataStaysBeside", u"C:\\Program Files\\Keywright\\keywright.exe", false, false, u"",
     u"C:\\Program Files\\Keywright\\keywright.ini", false},
    {"RelativeAppDataIsIgnored", u"C:\\Program Files\\Keywright\\keywright.exe", false, false, u"Roaming",
     u"C:\\Program Files\\Keywright\\keywright.ini", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, WindowsSettingsLocationRule, ::testing::ValuesIn(kWindowsCases),
                         [](const ::testing::TestParamInfo<WindowsCase>& c) {
                             return std::string(c.param.name);
                         });

// %APPDATA% pointed at a scratch folder for the test.
class WindowsSettingsFile : public test::TempFolderTest {
protected:
    void SetUp() override {
        // The base class goes first here and last in TearDown, so the scratch folder exists for as
        // long as APPDATA points into it.
        TempFolderTest::SetUp();
        wchar_t old[32768];
        const DWORD n = ::GetEnvironmentVariableW(L"APPDATA", old, 32768);
        // On success the call returns the length without the terminator; for a buffer that is too
        // small it returns the size needed. A value from 1 to 32767 is thus a complete string, and
        // 0 leaves oldAppData empty.
        if (n > 0 && n < 32768) oldAppData = std::wstring(old, n);
        fs::create_directories(dir / u"Roaming Данные");
        ::SetEnvironmentVariableW(L"APPDATA", (dir / u"Roaming Данные").c_str());
    }
    // A null value deletes the variable, which restores the state in which SetUp found none.
    void TearDown() override {
        ::SetEnvironmentVariableW(L"APPDATA", oldAppData ? oldAppData->c_str() : nullptr);
        TempFolderTest::TearDown();
    }

    std::optional<std::wstring> oldAppData;
};

TEST_F(WindowsSettingsFile, AWritableFolderKeepsTheFileBesideAndCreatesNothing) {
    fs::create_directories(dir / u"Программа");
    const fs::path exe = dir / u"Программа" / "keywright.exe";
    EXPECT_EQ(PrepareSettingsFile(exe, {}), dir / u"Программа" / "keywright.ini");
    // Counts the folder's entries. Zero also shows that finding out whether the folder is writable
    // left no file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / u"Программа"), fs::directory_iterator()), 0);
    EXPECT_FALSE(fs::exists(dir / u"Roaming Данные" / "Keywright"));
}

TEST_F(WindowsSettingsFile, CreatesTheFileAndItsFoldersOnce) {
    const fs::path file = dir / u"Roaming Данные" / "Keywright" / "keywright.ini";
    ASSERT_TRUE(CreatePrivateFile(file).ok());
    EXPECT_EQ(fs::file_size(file), 0u);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // second call could truncate it.
    std::ofstream(file, std::ios::binary) << "kept";
    EXPECT_TRUE(CreatePrivateFile(file).ok());  // an existing file is left as it is
    EXPECT_EQ(Read(file), "kept");
    // A regular file in the place of a parent folder makes creating the folders fail.
    std::ofstream(dir / "blocker") << "";
    EXPECT_FALSE(CreatePrivateFile(dir / "blocker" / "Keywright" / "keywright.ini").ok());
}

}  // namespace
}  // namespace kw
