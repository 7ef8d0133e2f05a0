/*
 * Checks, rewrites and opens files through the wide-character Windows calls. The rewrite works on
 * one unshared handle in a fixed order: claim the new length, return to the start, write, cut off
 * the rest, flush, close. The first error ends the work, and its text is what the caller gets.
 */
#include "support/FileAccess.h"

#include <windows.h>

#include <algorithm>

#include "support/WinError.h"

namespace kw {

bool IsWritableFile(const std::filesystem::path& file) {
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) != 0) return false;
    // The access list decides the rest: asked by opening, without touching the content.
    const HANDLE h = ::CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(h);
    return true;
}

IoResult RewriteFileInPlace(const std::filesystem::path& file, const std::string& bytes) {
    std::string error;
    const HANDLE h =
        ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const auto fail = [&error] {
        error = WindowsErrorText(::GetLastError());
        return false;
    };
    if (h == INVALID_HANDLE_VALUE) {
        fail();
        return IoResult::Failure(error);
    }
    LARGE_INTEGER before{};
    const bool sized = ::GetFileSizeEx(h, &before) != FALSE;
    LARGE_INTEGER size{};
    size.QuadPart = static_cast<LONGLONG>(bytes.size());
    bool ok = true;
    // Claimed first by growing the file to its new length: a full disk fails here.
    if (sized && size.QuadPart > before.QuadPart)
        ok = ::SetFilePointerEx(h, size, nullptr, FILE_BEGIN) && ::SetEndOfFile(h);
    // The text is taken before the rollback, whose own calls could replace the last error. Only a
    // file whose size was read gets here, so `before` holds its real old length.
    if (!ok) {
        fail();
        ::SetFilePointerEx(h, before, nullptr, FILE_BEGIN);
        ::SetEndOfFile(h);
        ::CloseHandle(h);
        return IoResult::Failure(error);
    }
    // Claiming the space left the position at the new end.
    LARGE_INTEGER start{};
    ok = ::SetFilePointerEx(h, start, nullptr, FILE_BEGIN) != FALSE;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        // WriteFile takes a 32-bit count: 2.5 GiB goes out as 1, 1 and 0.5 GiB.
        const DWORD take = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        ok = ::WriteFile(h, bytes.data() + done, take, &written, nullptr) && written > 0;
        done += written;
    }
    // The position now equals the new length, so a longer old file is cut here: 100 bytes
    // rewritten with 40 end at 40.
    if (ok) ok = ::SetEndOfFile(h) && ::FlushFileBuffers(h);
    if (!ok) fail();
    if (!::CloseHandle(h) && ok) ok = fail();
    return ok ? IoResult() : IoResult::Failure(error);
}

std::FILE* OpenFileForReading(const std::filesystem::path& file) {
    return ::_wfopen(file.c_str(), L"rb");
}

}  // namespace kw
