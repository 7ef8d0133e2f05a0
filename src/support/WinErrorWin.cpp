#include "support/WinError.h"

#include <windows.h>

#include "support/StringHelpers.h"

namespace kw {

std::string WindowsErrorText(unsigned long code) {
    wchar_t* text = nullptr;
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

}  // namespace kw
