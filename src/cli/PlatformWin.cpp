#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "cli/ConsoleEvents.h"
#include "cli/Output.h"
#include "cli/Platform.h"
#include "support/StringHelpers.h"
#include "support/WinError.h"

namespace kw::cli {

namespace {

// The console's handler runs on a thread of its own, so the temporary file is guarded by a lock rather
// than kept to what a signal handler may touch.
std::recursive_mutex tempLock;  // the commit holds it while forgetting the file
std::wstring tempToRemove;      // guarded by tempLock; empty: none

// The signal numbers a POSIX run ends with for the same requests.
constexpr int kHangUp = 1;
constexpr int kTerminate = 15;

UINT consoleCodePage = 0;

void RestoreConsoleCodePage() {
    if (consoleCodePage != 0) ::SetConsoleOutputCP(consoleCodePage);
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (!HandleConsoleEvent(event)) return FALSE;
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    // The console is going away and the system ends the process once this returns: wait here instead, so
    // that the run ends by itself with its status (or the system ends it after its grace period).
    ::Sleep(INFINITE);
    return TRUE;
}

void RemoveTempLocked() {
    if (!tempToRemove.empty()) ::DeleteFileW(tempToRemove.c_str());
    tempToRemove.clear();
}

}  // namespace

bool HandleConsoleEvent(unsigned long event) {
    int signal = 0;
    switch (event) {
        case CTRL_C_EVENT:
            signal = SIGINT;
            break;
        case CTRL_BREAK_EVENT:
            signal = SIGBREAK;
            break;
        case CTRL_CLOSE_EVENT:
            signal = kHangUp;
            break;
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            signal = kTerminate;
            break;
        default:
            return false;
    }
    const std::lock_guard lock(tempLock);
    RemoveTempLocked();
    interrupted = signal;
    return true;
}

std::vector<std::string> StartUp(int, char**) {
    // The same bytes as on POSIX: no CR added before LF.
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    // Messages on the console in UTF-8, and the progress line's escape sequences understood.
    if (::GetConsoleOutputCP() != CP_UTF8 && ::GetConsoleWindow() != nullptr) {
        consoleCodePage = ::GetConsoleOutputCP();
        if (::SetConsoleOutputCP(CP_UTF8)) std::atexit(RestoreConsoleCodePage);
    }
    const HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (::GetConsoleMode(err, &mode)) ::SetConsoleMode(err, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);

    // The arguments as typed, in any script: the wide command line, not the ANSI code page's argv.
    std::vector<std::string> args;
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) return args;
    for (int i = 1; i < count; ++i) {
        const std::wstring_view arg(wide[i]);
        args.push_back(ToUtf8(std::u16string(arg.begin(), arg.end())));
    }
    ::LocalFree(wide);
    return args;
}

// Windows has no SIGPIPE: a write to a closed pipe fails with ERROR_NO_DATA or ERROR_BROKEN_PIPE.
void IgnoreBrokenPipe() {}

void InstallInterruptHandlers(bool) {
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void RememberTempFile(const std::filesystem::path& temp) {
    const std::lock_guard lock(tempLock);
    tempToRemove = temp.native();
}

void ForgetTempFile() {
    const std::lock_guard lock(tempLock);
    tempToRemove.clear();
}

void RemoveTempFile() {
    const std::lock_guard lock(tempLock);
    RemoveTempLocked();
}

// The handler waits while the file is put in place: it would remove the file being renamed.
CommitGuard::CommitGuard() {
    tempLock.lock();
}

CommitGuard::~CommitGuard() {
    tempLock.unlock();
}

bool StandardErrorIsTerminal() {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != FALSE;
}

WriteResult WriteStandardOutput(std::string_view bytes, std::string& error) {
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (::GetConsoleMode(out, &mode)) {
        // A console shows characters, not bytes: every script appears whatever its code page.
        const std::u16string text = FromUtf8(bytes);
        const auto* at = reinterpret_cast<const wchar_t*>(text.data());
        std::size_t left = text.size();
        while (left > 0) {
            DWORD done = 0;
            std::size_t take = std::min<std::size_t>(left, 8192);
            if (take < left && at[take - 1] >= 0xD800 && at[take - 1] < 0xDC00) --take;  // keep pairs whole
            if (!::WriteConsoleW(out, at, static_cast<DWORD>(take), &done, nullptr) || done == 0) {
                error = "cannot write the output: " + WindowsErrorText(::GetLastError());
                return WriteResult::Failed;
            }
            at += done;
            left -= done;
        }
        return WriteResult::Written;
    }
    while (!bytes.empty()) {
        DWORD done = 0;
        const DWORD take = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!::WriteFile(out, bytes.data(), take, &done, nullptr)) {
            const DWORD code = ::GetLastError();
            if (code == ERROR_BROKEN_PIPE || code == ERROR_NO_DATA) return WriteResult::Broken;
            error = "cannot write the output: " + WindowsErrorText(code);
            return WriteResult::Failed;
        }
        bytes.remove_prefix(done);
    }
    return WriteResult::Written;
}

std::filesystem::path PathFromUtf8(const std::string& name) {
    return std::filesystem::path(FromUtf8(name));
}

}  // namespace kw::cli
