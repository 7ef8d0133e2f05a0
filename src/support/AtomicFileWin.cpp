#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>

#include "support/AtomicFileSystem.h"
#include "support/HandleWin.h"
#include "support/OwnerOnlyWin.h"
#include "support/WinError.h"

namespace kw::atomic_file {

namespace {

HANDLE HandleOf(int fd) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// The C runtime's descriptor over `file`, which it then owns; -1 (and `file` still ours) when it fails.
int DescriptorOf(WinHandle& file) {
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file.get()), _O_WRONLY | _O_BINARY);
    if (fd >= 0) file.release();
    return fd;
}

}  // namespace

std::string SystemErrorText() {
    return WindowsFileErrorReason(::GetLastError());
}

bool IsFolder(const std::filesystem::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

Opened OpenInPlace(const std::filesystem::path& target, int& fd) {
    // A device (NUL, CON) or a named pipe is written into, as a redirection would; a disk file is not.
    WinHandle file =
        OwnFileHandle(::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file || ::GetFileType(file.get()) == FILE_TYPE_DISK) return Opened::No;
    fd = DescriptorOf(file);
    return fd >= 0 ? Opened::Yes : Opened::No;
}

Opened CreateNew(const std::filesystem::path& temp, unsigned, AtomicFile::Rights rights, int& fd) {
    OwnerOnly ownerOnly;
    // Without a list of its own, the file inherits its folder's, which is private in the user's own folders.
    SECURITY_ATTRIBUTES* security = rights == AtomicFile::Rights::Exactly ? ownerOnly.Attributes() : nullptr;
    // Shared for deleting: the console's Ctrl+C handler removes it while it is still open here.
    WinHandle file =
        OwnFileHandle(::CreateFileW(temp.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                    security, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return ::GetLastError() == ERROR_FILE_EXISTS ? Opened::No : Opened::Failed;
    fd = DescriptorOf(file);
    if (fd >= 0) return Opened::Yes;
    file.reset();
    ::DeleteFileW(temp.c_str());
    return Opened::Failed;
}

bool SetRights(int, const std::filesystem::path&, unsigned, AtomicFile::Rights) {
    return true;  // the access list was given at creation, or is inherited
}

long long WriteSome(int fd, std::string_view bytes) {
    const DWORD take = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD done = 0;
    if (!::WriteFile(HandleOf(fd), bytes.data(), take, &done, nullptr) || done == 0) return -1;
    return done;
}

bool Flush(int fd) {
    return ::FlushFileBuffers(HandleOf(fd)) != FALSE;
}

bool Close(int fd) {
    return ::_close(fd) == 0;
}

bool Replace(const std::filesystem::path& temp, const std::filesystem::path& target,
             AtomicFile::Rights rights) {
    bool moved = false;
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (rights == AtomicFile::Rights::KeepExisting && attributes != INVALID_FILE_ATTRIBUTES) {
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
    if (moved && rights == AtomicFile::Rights::KeepExisting && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & kKept) != 0)
        ::SetFileAttributesW(target.c_str(), attributes & kKept);
    return moved;
}

void Remove(const std::filesystem::path& file) {
    ::DeleteFileW(file.c_str());
}

}  // namespace kw::atomic_file
