// The Windows counterparts of AtomicFileTest: access lists instead of modes, NUL instead of a FIFO, and
// names in any script.
#include "support/AtomicFile.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using kw::AtomicFile;

// Opens, writes the whole content and commits, as the program's writers do.
kw::IoResult WriteWhole(const fs::path& target, std::string_view bytes, unsigned mode,
                        AtomicFile::Rights rights) {
    // If Write fails, the file is destroyed without Commit and the target is not replaced.
    AtomicFile file(target, mode, rights);
    if (kw::IoResult written = file.Write(bytes); !written.ok()) return written;
    return file.Commit();
}

class AtomicFileWinTest : public kw::test::TempFolderTest {
protected:
    // A file created this way gets the access list it inherits from the folder, which is what a
    // planted file must have for the rights test to mean something.
    static void Plant(const fs::path& file, const std::string& content) {
        std::ofstream(file, std::ios::binary) << content;
    }
    std::size_t Entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }
};

// The file's access list: protected from inheritance, and one entry that grants the current user.
struct AccessList {
    bool protectedList = false;
    DWORD entries = 0;
    bool onlyTheUser = false;
};

// Reads the file's list, then the user's SID from the process token, and compares that SID with
// the one in the only entry. If the list cannot be read, the defaults come back, so a caller sees
// an unprotected list that is not the user's alone.
AccessList AccessListOf(const fs::path& file) {
    AccessList result;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // The list returned in dacl lies inside descriptor, as does the entry taken from it later, so
    // descriptor may be freed only after the last use of both.
    if (::GetNamedSecurityInfoW(file.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return result;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ::GetSecurityDescriptorControl(descriptor, &control, &revision);
    result.protectedList = (control & SE_DACL_PROTECTED) != 0;
    // A null list grants everyone access. It leaves entries at 0, so onlyTheUser stays false.
    if (dacl != nullptr) result.entries = dacl->AceCount;

    HANDLE token = nullptr;
    ::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token);
    // The call without a buffer fails but reports the size needed. That is more than
    // sizeof(TOKEN_USER), because the SID its pointer refers to is stored in the same buffer;
    // buffer must therefore outlive the comparison.
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::string buffer(size, '\0');
    ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    ::CloseHandle(token);
    void* ace = nullptr;
    if (result.entries == 1 && ::GetAce(dacl, 0, &ace)) {
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        // The type is tested first because other entry types may be laid out differently. SidStart
        // is the first part of a SID stored within the entry, so its address serves as the SID
        // pointer.
        result.onlyTheUser =
            allowed->Header.AceType == ACCESS_ALLOWED_ACE_TYPE &&
            ::EqualSid(&allowed->SidStart, reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid);
    }
    ::LocalFree(descriptor);
    return result;
}

// Wine keeps access lists and DOS attributes in extended attributes of the host's files; where the host
// file system has none, nothing set sticks and there is nothing to check.
bool KeepsAccessLists(const fs::path& folder) {
    // Puts a protected list on a scratch file and reads it back; if the protection is gone, the
    // file system did not keep it.
    const fs::path probe = folder / "probe";
    std::ofstream(probe) << "";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;FA;;;WD)", SDDL_REVISION_1, &descriptor,
                                                           nullptr);
    BOOL present = FALSE, defaulted = FALSE;
    // Points into descriptor, which is therefore freed only after the list has been applied.
    PACL dacl = nullptr;
    ::GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted);
    ::SetNamedSecurityInfoW(const_cast<wchar_t*>(probe.c_str()), SE_FILE_OBJECT,
                            DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr,
                            dacl, nullptr);
    ::LocalFree(descriptor);
    const bool kept = AccessListOf(probe).protectedList;
    // The probe must go, since the tests count the entries of this same folder.
    fs::remove(probe);
    return kept;
}

// Sets the hidden attribute on a scratch file and reads it back, then clears it and removes the
// file so that the folder is empty again.
bool KeepsAttributes(const fs::path& folder) {
    const fs::path probe = folder / "probe";
    std::ofstream(probe) << "";
    ::SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_HIDDEN);
    const bool kept = (::GetFileAttributesW(probe.c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0;
    ::SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove(probe);
    return kept;
}

TEST_F(AtomicFileWinTest, SecretsAreForTheOwnerAloneWhileWritingAndAfter) {
    if (!KeepsAccessLists(dir)) GTEST_SKIP() << "this file system keeps no access lists";
    for (const bool planted : {false, true}) {
        SCOPED_TRACE(planted ? "over an existing file" : "new file");
        const fs::path file = dir / "list.txt";
        // Needed for the second round: opening the first round's file for writing would keep its
        // owner-only list, and the planted file would no longer have inherited rights to replace.
        fs::remove(file);
        if (planted) Plant(file, "old");
        AtomicFile out(file, 0600, AtomicFile::Rights::Exactly);
        ASSERT_TRUE(out.IsOpen()) << out.Status().message();
        // Read before any content is written, since a list tightened only at Commit would expose
        // the secret meanwhile.
        const AccessList writing = AccessListOf(out.TempPath());
        EXPECT_TRUE(writing.protectedList);
        EXPECT_TRUE(writing.onlyTheUser);
        ASSERT_TRUE(out.Write("new ").ok() && out.Write("content").ok());
        ASSERT_TRUE(out.Commit().ok()) << out.Status().message();
        EXPECT_EQ(Read(file), "new content");
        const AccessList written = AccessListOf(file);
        EXPECT_TRUE(written.protectedList);
        EXPECT_TRUE(written.onlyTheUser);
        EXPECT_EQ(Entries(), 1u);
    }
}

TEST_F(AtomicFileWinTest, AReplacedSettingsFileKeepsItsAttributes) {
    if (!KeepsAttributes(dir)) GTEST_SKIP() << "this file system keeps no DOS attributes";
    const fs::path file = dir / "keywright.ini";
    Plant(file, "old");
    // Set after planting, because Windows refuses to recreate a hidden file when the call does not
    // ask for that attribute. A new file simply renamed over this one would lose the flag.
    ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(WriteWhole(file, "new", 0644, AtomicFile::Rights::KeepExisting).message(), "");
    EXPECT_EQ(Read(file), "new");
    EXPECT_NE(::GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(AtomicFileWinTest, NamesInAnyScriptWork) {
    // UTF-16 literals match the native form of Windows paths, so the test's own names pass through
    // no code page.
    const fs::path folder = dir / u"Пароли 密码";
    fs::create_directories(folder);
    // The last name mixes Latin, Cyrillic and Chinese letters, which no single-byte code page
    // holds together.
    for (const char16_t* name : {u"список.txt", u"パスワード.ini", u"a\u00e9\u0416\u4e2d.txt"}) {
        const fs::path file = folder / name;
        // The first write creates the file and the second replaces it, so each name goes through
        // both ways.
        EXPECT_EQ(WriteWhole(file, "x", 0600, AtomicFile::Rights::Exactly).message(), "") << file;
        EXPECT_EQ(WriteWhole(file, "y", 0644, AtomicFile::Rights::KeepExisting).message(), "") << file;
        EXPECT_EQ(Read(file), "y") << file;
    }
    // One entry for each name; a temporary file left behind would raise the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
}

TEST_F(AtomicFileWinTest, BadTargetsFailOnOpeningAndLeaveNothing) {
    // A folder, a file whose folder does not exist, and an empty path: each must fail on opening,
    // and the later calls must not hide that.
    for (const fs::path& target : {dir, dir / "missing" / "x", fs::path()}) {
        AtomicFile out(target, 0600, AtomicFile::Rights::Exactly);
        EXPECT_FALSE(out.IsOpen()) << target;
        EXPECT_FALSE(out.Status().message().empty()) << target;
        EXPECT_FALSE(out.Write("x").ok());
        EXPECT_FALSE(out.Commit().ok());
    }
    EXPECT_NE(WriteWhole(dir, "x", 0600, AtomicFile::Rights::Exactly).message().find("it is a folder"),
              std::string::npos);
    EXPECT_EQ(Entries(), 0u);
}

TEST_F(AtomicFileWinTest, WithoutCommitTheOldFileStays) {
    Plant(dir / "out", "old");
    {
        // Destroyed at the end of the inner scope without Commit, so "half" must not reach the
        // name.
        AtomicFile out(dir / "out", 0600, AtomicFile::Rights::Exactly);
        ASSERT_TRUE(out.Write("half").ok());
    }
    EXPECT_EQ(Read(dir / "out"), "old");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(AtomicFileWinTest, ADeviceIsWrittenInPlace) {
    // NUL discards what it gets, so only success can be checked, not content. A device cannot be
    // replaced by renaming, hence no temporary path.
    AtomicFile out(L"NUL", 0600, AtomicFile::Rights::Exactly);
    ASSERT_TRUE(out.IsOpen()) << out.Status().message();
    EXPECT_TRUE(out.InPlace());
    EXPECT_TRUE(out.TempPath().empty());
    ASSERT_TRUE(out.Write("through").ok());
    EXPECT_TRUE(out.Commit().ok()) << out.Status().message();
}

}  // namespace
