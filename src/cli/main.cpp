// keywright-cli: the password generator for scripts.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/CliRequest.h"
#include "cli/Output.h"
#include "cli/Platform.h"
#include "engine/PasswordGenerator.h"
#include "support/StringHelpers.h"

namespace {

int InterruptedStatus() {
    return 128 + static_cast<int>(kw::cli::interrupted);
}

// Writes a whole answer to standard output; a reader that has gone away is not an error.
int PrintResult(const std::string& text) {
    std::string error;
    if (kw::cli::WriteStandardOutput(text, error) != kw::cli::WriteResult::Failed) return 0;
    std::fprintf(stderr, "keywright-cli: %s\n", error.c_str());
    return 1;
}

// Runs longer than this show progress on a terminal.
constexpr unsigned ProgressFrom = 200000;

// Computed from the settings alone: no random source is opened.
int PrintEntropy(const kw::MethodRequest& request) {
    const kw::EntropyResult result = request.Entropy();
    return PrintResult(kw::cli::EntropyLine(result.shannon, result.exact) + "\n");
}

// A reason on standard error, and the status 1.
int Refuse(const std::string& reason) {
    std::fprintf(stderr, "keywright-cli: %s\n", reason.c_str());
    return 1;
}

int Run(const kw::cli::Options& options) {
    const kw::cli::WordListChoice words = kw::cli::ChooseWordList(options);
    if (words.status != 0) {
        std::fprintf(stderr, "keywright-cli: %s\n", words.error.c_str());
        return words.status;
    }
    for (const std::string& note : words.notes) std::fprintf(stderr, "keywright-cli: %s\n", note.c_str());
    kw::MethodRequest request = kw::cli::RequestOf(options, words.ownList);
    // The request's verdict, worked out when it was made; again only when --bits changes the request.
    kw::RequestVerdict verdict = request.Verdict();
    for (const std::string& warning : kw::cli::RulesWarnings(verdict))
        std::fprintf(stderr, "keywright-cli: %s\n", warning.c_str());
    if (const std::optional<std::string> syntax = kw::cli::RulesSyntaxMessage(verdict)) {
        std::fprintf(stderr, "keywright-cli: %s\n", syntax->c_str());
        return 2;
    }
    // Without -l the length is free: what the rules allow at their preferred length is no reason yet.
    if (kw::cli::RefusedOutright(verdict.reason) && (request.Sizes() == std::nullopt || !options.bits))
        return Refuse(kw::cli::NothingToDrawMessage(verdict, options));
    if (options.bits) {
        std::string error;
        const std::optional<std::string> chosen = kw::cli::ApplyBitsTarget(request, *options.bits, error);
        if (!chosen) {
            std::fprintf(stderr, "keywright-cli: %s\n", error.c_str());
            return 1;
        }
        std::fprintf(stderr, "keywright-cli: %s\n", chosen->c_str());
        verdict = request.Verdict();
    }
    if (kw::cli::RefusedOutright(verdict.reason))
        return Refuse(kw::cli::NothingToDrawMessage(verdict, options));
    if (options.entropy) return PrintEntropy(request);
    kw::cli::CliHost host;
    kw::PasswordGenerator generator(host.Hooks());

    // The option table lets --explain through only for methods that explain themselves.
    if (options.explain) return PrintResult(request.Explain(generator).value_or("null") + "\n");

    if (const std::string reason = kw::cli::NothingToDrawMessage(verdict, options); !reason.empty()) {
        std::fprintf(stderr, "keywright-cli: %s\n", reason.c_str());
        return 1;
    }

    kw::cli::InstallInterruptHandlers(!options.outputFile.empty());
    // Opened before anything is generated, so that a bad name fails at once.
    kw::cli::LineWriter out(options.outputFile, options.count,
                            options.count >= ProgressFrom && kw::cli::StandardErrorIsTerminal());
    if (const kw::AtomicFile* file = out.File(); file && !file->TempPath().empty())
        kw::cli::RememberTempFile(file->TempPath());
    if (kw::cli::interrupted) return InterruptedStatus();
    if (out.Failed()) {
        std::fprintf(stderr, "keywright-cli: %s\n", out.Error().c_str());
        return 1;
    }
    host.SetWriter(&out);
    request.Generate(generator, &out, options.count);
    bool finished = false;
    {
        // No termination request between the last check and the rename: its handler would remove the
        // file being renamed.
        const kw::cli::CommitGuard guard;
        if (!kw::cli::interrupted) {
            finished = out.Finish();
            kw::cli::ForgetTempFile();
        }
    }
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
    const std::vector<std::string> args = kw::cli::StartUp(argc, argv);
    const auto parsed = kw::cli::ParseArguments(args);
    if (!parsed.options) {
        std::fprintf(stderr, "keywright-cli: %s\n", parsed.error.c_str());
        return 2;
    }
    const auto& options = *parsed.options;
    if (options.command == kw::cli::Command::Help) {
        const std::string text =
            options.helpFor ? kw::cli::CommandUsageText(*options.helpFor) : kw::cli::UsageText();
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    if (options.command == kw::cli::Command::Version) {
        std::printf("keywright-cli %s\n", KW_VERSION);
        return 0;
    }
    // Until the run installs its handlers: a closed pipe shows up as EPIPE on write.
    kw::cli::IgnoreBrokenPipe();

    try {
        return Run(options);
    } catch (const std::exception& e) {
        kw::cli::RemoveTempFile();
        std::fprintf(stderr, "keywright-cli: %s\n", e.what());
        return 1;
    }
}
