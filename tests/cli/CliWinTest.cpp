// Runs the built keywright-cli.exe as a script would on Windows: Unicode arguments, the same bytes on
// standard output as on POSIX, the same exit statuses, and the console handler's clean-up.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "cli/ConsoleEvents.h"
#include "cli/Output.h"
#include "cli/Platform.h"
#include "support/StringHelpers.h"

namespace {

namespace fs = std::filesystem;

// Until GetExitCodeProcess fills it, status holds 0xFFFFFFFF, so a program that could not be
// started never matches the 0, 1 or 2 the tests expect.
struct Result {
    DWORD status = 0xFFFFFFFF;
    std::string out;
    std::string err;
};

// One argument quoted as CommandLineToArgvW reads it back.
std::wstring Quote(const std::wstring& arg) {
    // Backslashes are only counted as they pass, since their meaning depends on what follows:
    // before an ordinary character they are written as they are, before a quote or at the end of
    // the argument they must be doubled.
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Twice the run plus one: the doubled part reads back as the run itself, and the odd one
        // escapes the quote. One backslash and a quote thus become three backslashes and a quote.
        if (c == L'"') backslashes = backslashes * 2 + 1;
        quoted.append(backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

// Reads until ReadFile fails, which for a pipe happens once its last write handle is closed. The
// caller must therefore have closed its own copy of the write end, or this never returns.
std::string ReadAll(HANDLE pipe) {
    std::string data;
    char chunk[65536];
    DWORD n = 0;
    while (::ReadFile(pipe, chunk, sizeof chunk, &n, nullptr) && n > 0) data.append(chunk, n);
    return data;
}

// Arguments are UTF-8, as the tool reads them.
Result RunCli(const std::vector<std::string>& args) {
    const fs::path exe = fs::path(KW_CLI_PATH);
    std::wstring line = Quote(exe.wstring());
    for (const auto& a : args) {
        // wchar_t is a UTF-16 unit on Windows, so the units are copied one for one and a surrogate
        // pair stays a pair.
        const std::u16string wide = kw::FromUtf8(a);
        line += L" " + Quote(std::wstring(wide.begin(), wide.end()));
    }
    // TRUE makes all the handles created with this inheritable, which the child needs for its
    // three standard streams. The two read ends are taken out again below, so that only this
    // process holds them.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE outRead, outWrite, errRead, errWrite;
    EXPECT_TRUE(::CreatePipe(&outRead, &outWrite, &inherit, 0));
    EXPECT_TRUE(::CreatePipe(&errRead, &errWrite, &inherit, 0));
    ::SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    // The child gets the null device as standard input: a read there ends at once, where a console
    // could leave the test waiting.
    const HANDLE nul = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                     OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nul;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    PROCESS_INFORMATION process{};
    Result result;
    // CreateProcessW may write into the command line, hence the mutable buffer of line.data(). The
    // fifth argument, TRUE, lets the inheritable handles reach the child.
    const BOOL started = ::CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          nullptr, &startup, &process);
    // An EXPECT and not an early return, so that a failed start still passes through the
    // CloseHandle calls below.
    EXPECT_TRUE(started) << ::GetLastError();
    ::CloseHandle(outWrite);
    ::CloseHandle(errWrite);
    ::CloseHandle(nul);
    if (started) {
        // Both pipes are drained at the same time. Read one after the other, a child that fills
        // the second pipe would block on it while this process still waits for the end of the
        // first.
        std::thread errors([&] { result.err = ReadAll(errRead); });
        result.out = ReadAll(outRead);
        errors.join();
        ::WaitForSingleObject(process.hProcess, INFINITE);
        ::GetExitCodeProcess(process.hProcess, &result.status);
        ::CloseHandle(process.hProcess);
        ::CloseHandle(process.hThread);
    }
    ::CloseHandle(outRead);
    ::CloseHandle(errRead);
    return result;
}

// Carriage returns stay in the lines, so the callers can see them. Empty text gives no lines;
// "a\nb" gives one line and a failure, as start stops at 2 and the size is 3.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "output does not end with a line feed";
    return lines;
}

using CliWin = kw::test::TempFolderTest;

TEST_F(CliWin, EachMethodWritesOnePasswordALineWithLineFeedsOnly) {
    const auto simple = Lines(RunCli({"simple", "-l", "16", "-n", "50", "-c", "d$", "-x", "0123456789"}).out);
    ASSERT_EQ(simple.size(), 50u);
    for (const auto& line : simple) {
        ASSERT_EQ(line.size(), 16u);
        EXPECT_EQ(line.find_first_of("\r0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"),
                  std::string::npos);
    }
    EXPECT_EQ(Lines(RunCli({"pattern", "xyz", "-n", "2"}).out), (std::vector<std::string>{"xyz", "xyz"}));
    const auto words = Lines(RunCli({"pronounceable", "-l", "10", "--case", "upper", "-n", "5"}).out);
    ASSERT_EQ(words.size(), 5u);
    for (const auto& w : words)
        EXPECT_TRUE(w.size() == 10 &&
                    std::all_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
            << w;
}

TEST_F(CliWin, ScriptsOtherThanLatinTravelWholeThroughArgumentsAndOutput) {
    struct Case {
        std::string pattern;
        std::string expected;
    };
    // The last pattern is a character outside the 16-bit range: four bytes in UTF-8 and two units
    // on the command line. Repeated by [2], it must come back as two whole characters.
    const Case cases[] = {
        {"Пароль-x", "Пароль-x"},
        {"密码パスワード", "密码パスワード"},
        {"\xF0\x9F\x98\x80[2]", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        const Result r = RunCli({"pattern", c.pattern});
        EXPECT_EQ(r.status, 0u);
        EXPECT_EQ(r.out, c.expected + "\n");
        EXPECT_EQ(r.err, "");
    }
    const Result explained = RunCli({"pattern", "--explain", "Ж"});
    EXPECT_EQ(explained.out, R"([{"lit":"Ж","bits":0.0000,"min_bits":0.0000}])"
                             "\n");
}

TEST_F(CliWin, EntropyAndHelpAndVersion) {
    EXPECT_EQ(RunCli({"simple", "-l", "16"}).status, 0u);
    EXPECT_EQ(RunCli({"simple", "-l", "16", "--entropy"}).out, "102.89 bits (exact)\n");
    EXPECT_EQ(RunCli({"pronounceable", "-l", "12", "--substitute", "multi", "--entropy"}).out,
              "17.94 bits (lower bound)\n");
    EXPECT_NE(RunCli({"--help"}).out.find("keywright-cli pronounceable"), std::string::npos);
    EXPECT_EQ(RunCli({"--version"}).out, "keywright-cli 1.0.5.0\n");
}

TEST_F(CliWin, StatusesAreThoseOfPosix) {
    struct Case {
        std::vector<std::string> args;
        DWORD status;
        std::string mentions;
    };
    // A command line that cannot be understood ends with 2; a well-formed request that leaves no
    // characters, such as class a without its 26 letters, ends with 1.
    const Case cases[] = {
        {{}, 2, "no command"},
        {{"simple", "-l", "1025"}, 2, "length"},
        {{"pattern", "a", "b"}, 2, "unexpected argument 'b'"},
        {{"simple", "-c", "a", "-x", "abcdefghijklmnopqrstuvwxyz"}, 1, "nothing to draw from"},
        {{"pattern", "a[0]{xy}[0]"}, 1, "nothing to draw from"},
    };
    for (const auto& c : cases) {
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.status, c.status) << c.mentions;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        // The message is a single line, so a script can read it as one record.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(CliWin, OutputFileIsUtf16WithBomAndCrLfUnderAnyName) {
    const fs::path folder = dir / u"Списки 列表";
    fs::create_directories(folder);
    const fs::path file = folder / u"пароли.txt";
    const Result r = RunCli({"pattern", "x\xD0\x96", "-n", "2", "-o", kw::ToUtf8(file.u16string())});
    EXPECT_EQ(r.status, 0u) << r.err;
    EXPECT_EQ(r.out, "");
    // The length is given because the text holds zero bytes, which would otherwise end it at the
    // first one. U+0416 is stored low byte first, as 16 04, and the byte order mark stands once,
    // before the first line.
    const std::string line("x\0\x16\x04\r\0\n\0", 8);
    EXPECT_EQ(Read(file), std::string("\xFF\xFE") + line + line);

    // A folder or a missing folder fails on the name alone, before two billion passwords are made.
    for (const fs::path& target : {folder, folder / "missing" / "x.txt"}) {
        const std::string name = kw::ToUtf8(target.u16string());
        const Result bad = RunCli({"simple", "-n", "2147483647", "-o", name});
        EXPECT_EQ(bad.status, 1u) << name;
        EXPECT_NE(bad.err.find(name + ": "), std::string::npos) << bad.err;
    }
    // Only the first run's file is left: neither failed run may leave a temporary file or create
    // the missing folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// Past MAX_PATH: the folders are made through the \\?\ form, which every Windows accepts; the tool is
// given the plain form, which works where the system allows long paths (its manifest declares it can).
TEST_F(CliWin, OutputFileBeyondTwoHundredSixtyCharacters) {
    // Windows does not normalise a path with this prefix, so it must already be absolute and use
    // backslashes.
    std::wstring folder = L"\\\\?\\" + fs::absolute(dir).make_preferred().wstring();
    // CreateDirectoryW makes one level at a time. Each adds 41 characters, a separator and 40
    // letters, until the path reaches 300.
    while (folder.size() < 300) {
        folder += L"\\" + std::wstring(40, L'd');
        ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr)) << ::GetLastError();
    }
    const std::wstring file = folder + L"\\passwords.txt";
    // Drops the four characters of the prefix.
    const std::wstring plain = file.substr(4);
    ASSERT_GT(plain.size(), 260u);
    const Result r =
        RunCli({"pattern", "xy", "-n", "3", "-o", kw::ToUtf8(std::u16string(plain.begin(), plain.end()))});
    ASSERT_EQ(r.status, 0u) << r.err;
    const std::string line("x\0y\0\r\0\n\0", 8);
    EXPECT_EQ(Read(fs::path(file)), std::string("\xFF\xFE") + line + line + line);
    // Taken down the way it was made: the fixture's clean-up does not reach past MAX_PATH.
    ::DeleteFileW(file.c_str());
    // Removes the deepest folder first, since only an empty one can be removed, and stops at the
    // fixture's own folder; the 4 accounts for the prefix.
    for (std::wstring level = folder; level.size() > 4 + fs::absolute(dir).wstring().size();
         level.resize(level.rfind(L'\\')))
        EXPECT_TRUE(::RemoveDirectoryW(level.c_str())) << ::GetLastError();
}

// The manifest (resource type 24, id 1) of each executable, read back from the file.
std::string ManifestOf(const fs::path& exe) {
    // Loaded as data, the executable is mapped for its resources and none of its code runs. The
    // manifest is copied out before FreeLibrary, which ends the life of the locked pointer.
    const HMODULE module =
        ::LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    EXPECT_NE(module, nullptr) << exe << ": " << ::GetLastError();
    if (module == nullptr) return {};
    std::string text;
    if (const HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        const HGLOBAL loaded = ::LoadResource(module, found);
        const auto* bytes = static_cast<const char*>(::LockResource(loaded));
        if (bytes != nullptr) text.assign(bytes, ::SizeofResource(module, found));
    }
    ::FreeLibrary(module);
    return text;
}

TEST(Manifest, EachExecutableDeclaresWhatWindowsAsks) {
    struct Case {
        const char* path;
        bool window;
    };
    const Case cases[] = {
        {KW_CLI_PATH, false},
#ifdef KW_WINDOW_PATH
        {KW_WINDOW_PATH, true},
#endif
    };
    for (const Case& c : cases) {
        const std::string manifest = ManifestOf(fs::path(c.path));
        ASSERT_FALSE(manifest.empty()) << c.path;
        for (const char* part :
             {"level=\"asInvoker\"", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", ">true</longPathAware>"})
            EXPECT_NE(manifest.find(part), std::string::npos) << c.path << " lacks " << part;
        // Compared with the flag, this works both ways: the window program must declare its DPI
        // awareness and the command-line one must not.
        EXPECT_EQ(manifest.find(">PerMonitorV2</dpiAwareness>") != std::string::npos, c.window) << c.path;
        EXPECT_EQ(manifest.find(">true/pm</dpiAware>") != std::string::npos, c.window) << c.path;
    }
}

// The handler itself, called as the console would call it on its own thread: Wine does not deliver
// console control events to a program whose console is not a real one.
TEST_F(CliWin, ConsoleEventsRemoveTheUnfinishedFileAndEndAsTheSignalWould) {
    struct Case {
        DWORD event;
        int signal;
    };
    const Case cases[] = {
        {CTRL_C_EVENT, SIGINT},       {CTRL_BREAK_EVENT, SIGBREAK},   {CTRL_CLOSE_EVENT, 1},
        {CTRL_LOGOFF_EVENT, SIGTERM}, {CTRL_SHUTDOWN_EVENT, SIGTERM},
    };
    for (const auto& c : cases) {
        const fs::path temp = dir / u"список.txt.~1.tmp";
        // The stream is a temporary and closes at the end of this statement; Windows would not let
        // the handler delete a file still held open by it.
        std::ofstream(temp) << "half";
        kw::cli::RememberTempFile(temp);
        kw::cli::interrupted = 0;
        bool handled = false;
        std::thread console([&] { handled = kw::cli::HandleConsoleEvent(c.event); });
        console.join();
        EXPECT_TRUE(handled) << c.event;
        EXPECT_EQ(kw::cli::interrupted, c.signal) << c.event;
        EXPECT_FALSE(fs::exists(temp)) << c.event;
    }
    // The remembered file and the signal number outlive a test, so both are cleared before trying
    // an event that is not in the table. That one must be declined and leave the number at 0.
    kw::cli::ForgetTempFile();
    kw::cli::interrupted = 0;
    EXPECT_FALSE(kw::cli::HandleConsoleEvent(99));
    EXPECT_EQ(kw::cli::interrupted, 0);
}

TEST_F(CliWin, ACommittedFileIsNotTheHandlersToRemove) {
    const fs::path file = dir / "done.txt";
    std::ofstream(file) << "kept";
    kw::cli::RememberTempFile(file);
    kw::cli::ForgetTempFile();
    // The event is still handled; only the deletion falls away, because ForgetTempFile has
    // withdrawn the name.
    EXPECT_TRUE(kw::cli::HandleConsoleEvent(CTRL_C_EVENT));
    EXPECT_TRUE(fs::exists(file));
    kw::cli::interrupted = 0;
}

}  // namespace
