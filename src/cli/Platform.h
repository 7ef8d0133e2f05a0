#pragma once

// What the command-line tool needs of the operating system: its arguments, standard output and error,
// and ending a run on a termination request. PlatformPosix.cpp uses signals, PlatformWin.cpp the console
// API.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kw::cli {

// Prepares the standard streams (on Windows: binary output, UTF-8 on the console) and returns the
// arguments after the program name, as UTF-8.
std::vector<std::string> StartUp(int argc, char** argv);

// A closed pipe on standard output shows up as a failed write (EPIPE), not as the end of the process.
void IgnoreBrokenPipe();

// From now on a termination request (Ctrl-C, a closed terminal or console, kill) sets `interrupted` and
// removes the temporary file named by RememberTempFile. `writingFile`: a closed pipe while writing a file
// is such a request too.
void InstallInterruptHandlers(bool writingFile);

// The temporary output file the handlers remove; an empty path or ForgetTempFile: none.
void RememberTempFile(const std::filesystem::path& temp);
void ForgetTempFile();
// Removes the remembered file now (an error ends the run).
void RemoveTempFile();

// While one exists, no termination request is handled: the file is put in place, or not, as a whole.
class CommitGuard {
public:
    CommitGuard();
    ~CommitGuard();
    CommitGuard(const CommitGuard&) = delete;
    CommitGuard& operator=(const CommitGuard&) = delete;
};

bool StandardErrorIsTerminal();

// Writes all of `bytes` (UTF-8) to standard output: as they are to a file or pipe, as text to a console.
enum class WriteResult { Written, Broken, Failed };
WriteResult WriteStandardOutput(std::string_view bytes, std::string& error);

// A file name given as UTF-8 on the command line.
std::filesystem::path PathFromUtf8(const std::string& name);

}  // namespace kw::cli
