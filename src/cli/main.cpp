// keywright-cli: the password generator for scripts.
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/CliOptions.h"
#include "cli/Explain.h"
#include "cli/Output.h"
#include "engine/Entropy.h"
#include "engine/PasswordGenerator.h"
#include "support/Text.h"

namespace {

void OnInterrupt(int) {
    kw::cli::interrupted = 1;
}

// Runs longer than this show progress on a terminal.
constexpr unsigned ProgressFrom = 200000;

// Computed from the settings alone: no random source is opened.
int PrintEntropy(const kw::cli::Options& options) {
    using kw::cli::Command;
    const std::u16string exclusion = kw::FromUtf8(options.exclusion);
    kw::EntropyResult result;
    switch (options.command) {
        case Command::Simple: {
            const auto has = [&](char c) { return options.classes.find(c) != std::string::npos; };
            result = kw::EntropyOf({options.length, has('a'), has('A'), has('d'), has('$'), exclusion});
            break;
        }
        case Command::Pattern:
            result = kw::EntropyOfPattern(kw::FromUtf8(options.pattern), exclusion, options.shuffle);
            break;
        case Command::Pronounceable:
            result = kw::EntropyOfPronounceable(options.length, options.caseMode, options.substitute,
                                                options.multiSubstitute);
            break;
        default:
            break;
    }
    const std::string line = kw::cli::EntropyLine(result.shannon, result.exact) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    return std::fflush(stdout) == 0 || errno == EPIPE ? 0 : 1;
}

int Run(const kw::cli::Options& options) {
    using kw::cli::Command;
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

    kw::cli::LineWriter out(options.outputFile, options.count,
                            options.count >= ProgressFrom && ::isatty(STDERR_FILENO) != 0);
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
        default: break;
    }
    if (kw::cli::interrupted) {
        out.Abandon();
        return 130;
    }
    if (!out.Finish()) {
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

    // A closed pipe shows up as EPIPE on write, which ends the run quietly.
    std::signal(SIGPIPE, SIG_IGN);
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "keywright-cli: %s\n", e.what());
        return 1;
    }
}
