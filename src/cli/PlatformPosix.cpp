#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include <unistd.h>

#include "cli/Output.h"
#include "cli/Platform.h"

namespace kw::cli {

namespace {

// The temporary output file, for the signal handlers: a fixed buffer, because a handler may only make
// async-signal-safe calls (unlink) and must not touch the heap.
char tempToRemove[PATH_MAX];
volatile std::sig_atomic_t haveTemp = 0;

sigset_t blockDuringCommit;
sigset_t beforeCommit;

// A request to end (a closed terminal, Ctrl-C, kill …): the passwords leave the disk at once, the run
// stops at the next password and ends with 128 + the signal's number.
void OnTerminate(int signal) {
    RemoveTempFile();
    interrupted = signal;
}

// The sanitizers report faults themselves.
#if defined(__SANITIZE_ADDRESS__)
#define KW_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KW_SANITIZED 1
#endif
#endif

#ifndef KW_SANITIZED
// A fault ends the program as it would have anyway (the handler is reset), but not with passwords left
// in a temporary file.
void OnFault(int) {
    RemoveTempFile();
}
#endif

// Every signal whose default action ends the process and that a process may catch. SIGPIPE only while
// writing a file: on standard output a closed pipe shows up as EPIPE and ends the run quietly.
std::vector<int> TerminationSignals(bool includePipe) {
    std::vector<int> signals = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGALRM, SIGUSR1,
                                SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO};
#ifdef SIGPWR
    signals.push_back(SIGPWR);
#endif
#ifdef SIGSTKFLT
    signals.push_back(SIGSTKFLT);
#endif
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) signals.push_back(s);
    if (includePipe) signals.push_back(SIGPIPE);
    return signals;
}

}  // namespace

std::vector<std::string> StartUp(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

void IgnoreBrokenPipe() {
    std::signal(SIGPIPE, SIG_IGN);
}

void InstallInterruptHandlers(bool writingFile) {
    sigemptyset(&blockDuringCommit);
    // No SA_RESTART: opening a FIFO that has no reader yet must give way to Ctrl-C.
    struct sigaction terminate {};
    terminate.sa_handler = OnTerminate;
    sigemptyset(&terminate.sa_mask);
    const std::vector<int> signals = TerminationSignals(writingFile);
    for (const int s : signals) sigaddset(&terminate.sa_mask, s);  // one handler at a time
    for (const int s : signals) {
        sigaction(s, &terminate, nullptr);
        sigaddset(&blockDuringCommit, s);
    }
    if (!writingFile) std::signal(SIGPIPE, SIG_IGN);
#ifndef KW_SANITIZED
    struct sigaction fault {};
    fault.sa_handler = OnFault;
    fault.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&fault.sa_mask);
    for (const int s : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP})
        sigaction(s, &fault, nullptr);
#endif
}

void RememberTempFile(const std::filesystem::path& temp) {
    const std::string& name = temp.native();
    if (name.empty() || name.size() >= sizeof tempToRemove) return;
    std::memcpy(tempToRemove, name.c_str(), name.size() + 1);
    haveTemp = 1;
}

void ForgetTempFile() {
    haveTemp = 0;
}

void RemoveTempFile() {
    if (haveTemp) {
        haveTemp = 0;
        ::unlink(tempToRemove);
    }
}

// No signal between the last check and the rename: the handler would remove the file being renamed.
CommitGuard::CommitGuard() {
    sigprocmask(SIG_BLOCK, &blockDuringCommit, &beforeCommit);
}

CommitGuard::~CommitGuard() {
    sigprocmask(SIG_SETMASK, &beforeCommit, nullptr);
}

bool StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) != 0;
}

WriteResult WriteStandardOutput(std::string_view bytes, std::string& error) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EPIPE) return WriteResult::Broken;
            error = std::string("cannot write the output: ") + std::strerror(errno);
            return WriteResult::Failed;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return WriteResult::Written;
}

std::filesystem::path PathFromUtf8(const std::string& name) {
    return std::filesystem::path(name);  // the bytes as given: POSIX names need not be UTF-8
}

}  // namespace kw::cli
