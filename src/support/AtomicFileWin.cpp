#include "support/AtomicFile.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <random>

#include "support/OwnerOnlyWin.h"
#include "support/WinError.h"

namespace kw {

namespace {

HANDLE HandleOf(int fd) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path targetPath, unsigned mode, Rights rightsPolicy)
    : target(std::move(targetPath)), rights(rightsPolicy) {
    if (target.empty() || !target.has_filename()) {
        error = "no file name";
        failed = true;
        return;
    }
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        error = "cannot create the file: Is a directory";  // the same words as on POSIX
        failed = true;
        return;
    }
    if (OpenInPlace() || failed) return;
    OpenTemporary(mode, rights);
}

AtomicFile::~AtomicFile() {
    Discard();
}

bool AtomicFile::OpenInPlace() {
    // A device (NUL, CON) or a named pipe is written into, as a redirection would; a disk file is not.
    const HANDLE h = ::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    if (::GetFileType(h) == FILE_TYPE_DISK) {
        ::CloseHandle(h);
        return false;
    }
    fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(h);
        return false;
    }
    inPlace = true;
    return true;
}

bool AtomicFile::OpenTemporary(unsigned, Rights policy) {
    OwnerOnly ownerOnly;
    // Without a list of its own, the file inherits its folder's, which is private in the user's own folders.
    SECURITY_ATTRIBUTES* security = policy == Rights::Exactly ? ownerOnly.Attributes() : nullptr;
    std::random_device device;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        temp = target;
        temp += ".~" + std::to_string(device()) + ".tmp";
        // Shared for deleting: the console's Ctrl+C handler removes it while it is still open here.
        h = ::CreateFileW(temp.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, security,
                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (h == INVALID_HANDLE_VALUE) {
        temp.clear();
        return Fail("cannot create the file");
    }
    fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(h);
        ::DeleteFileW(temp.c_str());
        temp.clear();
        return Fail("cannot create the file");
    }
    return true;
}

bool AtomicFile::Fail(const char* what) {
    if (!failed) error = std::string(what) + ": " + WindowsErrorText(::GetLastError());
    failed = true;
    return false;
}

IoResult AtomicFile::FailWith(const char* what) {
    Fail(what);
    return Status();
}

IoResult AtomicFile::Write(std::string_view bytes) {
    if (failed || fd < 0) return NotWritable();
    const HANDLE h = HandleOf(fd);
    while (!bytes.empty()) {
        const DWORD take = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD done = 0;
        if (!::WriteFile(h, bytes.data(), take, &done, nullptr) || done == 0)
            return FailWith("cannot write the file");
        bytes.remove_prefix(done);
    }
    return {};
}

IoResult AtomicFile::Commit() {
    if (failed || fd < 0) return NotWritable();
    if (!inPlace && !::FlushFileBuffers(HandleOf(fd))) return FailWith("cannot write the file");
    const int closing = ::_close(fd);
    fd = -1;
    if (closing != 0) return FailWith("cannot write the file");
    if (inPlace) return {};
    bool moved = false;
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (rights == Rights::KeepExisting && attributes != INVALID_FILE_ATTRIBUTES) {
        // The replaced file's access list, attributes and creation time stay.
        moved = ::ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                               nullptr, nullptr) != FALSE;
    }
    if (!moved)
        moved = ::MoveFileExW(temp.c_str(), target.c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    // What ReplaceFileW keeps on Windows, set again where it is not kept (Wine).
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (moved && rights == Rights::KeepExisting && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & kKept) != 0)
        ::SetFileAttributesW(target.c_str(), attributes & kKept);
    if (!moved) {
        Fail("cannot replace the file");
        ::DeleteFileW(temp.c_str());
        temp.clear();
        return Status();
    }
    temp.clear();
    return {};
}

void AtomicFile::Discard() {
    if (fd >= 0) {
        ::_close(fd);
        fd = -1;
    }
    if (!temp.empty()) {
        ::DeleteFileW(temp.c_str());
        temp.clear();
    }
}

}  // namespace kw
