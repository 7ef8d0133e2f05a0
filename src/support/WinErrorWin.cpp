/*
 * Turns Windows error codes into text for messages. WindowsFileErrorReason maps common file
 * failures to errno values worded by FileErrorReason; other codes go to WindowsErrorText, which
 * asks the system and falls back to the bare number.
 */
#include "support/WinError.h"

#include <windows.h>

#include <cerrno>

#include "support/Error.h"
#include "support/StringHelpers.h"

namespace kw {

std::string WindowsErrorText(unsigned long code) {
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in `text`, hence the cast and the
    // LocalFree. On failure the count is 0, so `message` stays empty and the number is returned
    // instead.
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::u16string message(text, text + n);
    ::LocalFree(text);
    while (!message.empty() && (message.back() == u'\r' || message.back() == u'\n' ||
                                message.back() == u'.' || message.back() == u' '))
        message.pop_back();
    if (message.empty()) return "error " + std::to_string(code);
    return ToUtf8(message);
}

std::string WindowsFileErrorReason(unsigned long code) {
    switch (code) {
        case ERROR_PATH_NOT_FOUND:
        case ERROR_FILE_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
            return FileErrorReason(ENOENT);
        case ERROR_ACCESS_DENIED:
            return FileErrorReason(EACCES);
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return FileErrorReason(ENOSPC);
        case ERROR_WRITE_PROTECT:
            return FileErrorReason(EROFS);
        default:
            return WindowsErrorText(code);
    }
}

}  // namespace kw
