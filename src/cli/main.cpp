// keywright-cli: the password generator for scripts.
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/BitsTarget.h"
#include "cli/CliOptions.h"
#include "cli/Explain.h"
#include "cli/Output.h"
#include "engine/Entropy.h"
#include "engine/PasswordGenerator.h"
#include "support/Text.h"

namespace {

// The temporary output file, for the signal handlers: a fixed buffer, because a handler may only make
// async-signal-safe calls (unlink) and must not touch the heap.
char tempToRemove[PATH_MAX];
volatile std::sig_atomic_t haveTemp = 0;

void RemoveTemp() {
    if (haveTemp) {
        haveTemp = 0;
        ::unlink(tempToRemove);
    }
}

// A request to end (a closed terminal, Ctrl-C, kill …): the passwords leave the disk at once, the run
// stops at the next password and ends with 128 + the signal's number.
void OnTerminate(int signal) {
    RemoveTemp();
    kw::cli::interrupted = signal;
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
    RemoveTemp();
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

void InstallSignalHandlers(bool writingFile, sigset_t& blockDuringCommit) {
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

int InterruptedStatus() {
    return 128 + static_cast<int>(kw::cli::interrupted);
}

// Runs longer than this show progress on a terminal.
constexpr unsigned ProgressFrom = 200000;

// Computed from the settings alone: no random source is opened.
int PrintEntropy(const kw::cli::Options& options) {
    const kw::EntropyResult result = kw::cli::EntropyOfOptions(options);
    const std::string line = kw::cli::EntropyLine(result.shannon, result.exact) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    return std::fflush(stdout) == 0 || errno == EPIPE ? 0 : 1;
}

// The reason when the options leave nothing to draw from (every character excluded, or every element of
// the pattern dropped); the window then makes empty passwords, but a script must not take one for a good
// password.
std::string NothingToDraw(kw::PasswordGenerator& generator, kw::cli::CliHost& host,
                          const kw::cli::Options& options, const std::u16string& exclusion) {
    using kw::cli::Command;
    if (options.command != Command::Simple && options.command != Command::Pattern) return {};
    // A simple password draws every character from one set of the chosen classes.
    const std::u16string pattern = options.command == Command::Simple
                                       ? u"{" + kw::FromUtf8(options.classes) + u"}"
                                       : kw::FromUtf8(options.pattern);
    host.SetQuiet(true);  // the real run shows the warnings of the pattern
    generator.SetExclusion(exclusion);
    generator.CompilePattern(pattern);
    host.SetQuiet(false);
    if (!generator.Elements().empty()) return {};
    return options.command == Command::Simple
               ? "nothing to draw from: -x excludes every character of the classes " + options.classes
               : "nothing to draw from: every element of the pattern drops out (excluded, or repeated 0 "
                 "times)";
}

int Run(kw::cli::Options options) {
    using kw::cli::Command;
    if (options.bits) {
        std::string error;
        const std::optional<std::string> chosen = kw::cli::ApplyBitsTarget(options, error);
        if (!chosen) {
            std::fprintf(stderr, "keywright-cli: %s\n", error.c_str());
            return 1;
        }
        std::fprintf(stderr, "keywright-cli: %s\n", chosen->c_str());
    }
    if (options.entropy) return PrintEntropy(options);
    kw::cli::CliHost host;
    kw::PasswordGenerator generator(&host);
    host.SetGenerator(&generator);
    const std::u16string exclusion = kw::FromUtf8(options.exclusion);

    if (options.explain) {
        generator.SetExclusion(exclusion);
        generator.CompilePattern(kw::FromUtf8(options.pattern));
        const std::string json = kw::cli::ExplainJson(generator.Elements(), exclusion) + "\n";
        std::fwrite(json.data(), 1, json.size(), stdout);
        return std::fflush(stdout) == 0 || errno == EPIPE ? 0 : 1;
    }

    if (const std::string reason = NothingToDraw(generator, host, options, exclusion); !reason.empty()) {
        std::fprintf(stderr, "keywright-cli: %s\n", reason.c_str());
        return 1;
    }

    sigset_t commitBlock;
    InstallSignalHandlers(!options.outputFile.empty(), commitBlock);
    // Opened before anything is generated, so that a bad name fails at once.
    kw::cli::LineWriter out(options.outputFile, options.count,
                            options.count >= ProgressFrom && ::isatty(STDERR_FILENO) != 0);
    if (const kw::AtomicFile* file = out.File(); file && !file->TempPath().empty()) {
        const std::string& temp = file->TempPath().native();
        if (temp.size() < sizeof tempToRemove) {
            std::memcpy(tempToRemove, temp.c_str(), temp.size() + 1);
            haveTemp = 1;
        }
    }
    if (kw::cli::interrupted) return InterruptedStatus();
    if (out.Failed()) {
        std::fprintf(stderr, "keywright-cli: %s\n", out.Error().c_str());
        return 1;
    }
    out.SetGenerator(&generator);
    switch (options.command) {
        case Command::Simple: {
            const auto has = [&](char c) { return options.classes.find(c) != std::string::npos; };
            generator.GenerateSimple(options.length, has('a'), has('A'), has('d'), has('$'), exclusion, &out,
                                     options.count);
            break;
        }
        case Command::Pattern:
            generator.GenerateByPattern(kw::FromUtf8(options.pattern), exclusion, options.shuffle, &out,
                                        options.count);
            break;
        case Command::Pronounceable:
            generator.GeneratePronounceable(options.length, options.caseMode, options.substitute,
                                            options.multiSubstitute, &out, options.count);
            break;
        case Command::Passphrase:
            generator.GeneratePassphrase(
                {options.words, kw::FromUtf8(options.separator), options.wordCase, options.digit}, &out,
                options.count);
            break;
        default:
            break;
    }
    // No signal between the last check and the rename: the handler would remove the file being renamed.
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &commitBlock, &previous);
    bool finished = false;
    if (!kw::cli::interrupted) {
        finished = out.Finish();
        haveTemp = 0;
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (!finished && kw::cli::interrupted) {
        out.Abandon();
        return InterruptedStatus();
    }
    if (!finished) {
        std::fprintf(stderr, "keywright-cli: %s\n", out.Error().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = kw::cli::ParseArguments(args);
    if (!parsed.options) {
        std::fprintf(stderr, "keywright-cli: %s\n", parsed.error.c_str());
        return 2;
    }
    const auto& options = *parsed.options;
    if (options.command == kw::cli::Command::Help) {
        std::fputs(kw::cli::UsageText, stdout);
        return 0;
    }
    if (options.command == kw::cli::Command::Version) {
        std::printf("keywright-cli %s\n", KW_VERSION);
        return 0;
    }
    // Until the run installs its handlers: a closed pipe shows up as EPIPE on write.
    std::signal(SIGPIPE, SIG_IGN);

    try {
        return Run(options);
    } catch (const std::exception& e) {
        RemoveTemp();
        std::fprintf(stderr, "keywright-cli: %s\n", e.what());
        return 1;
    }
}
