#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "engine/MethodRequest.h"

namespace kw::cli {

// Where --list takes the passphrase words from: a built-in list, or the user's own list loaded.
struct WordListChoice {
    int status = 0;     // 0: usable; 2: an unknown code (a usage error); 1: the file is refused
    std::string error;  // one line when status is not 0
    std::shared_ptr<const WordList> ownList;  // set for a file
    std::vector<std::string> notes;  // for standard error: dropped words, a short list, a lower bound
};
// A value holding a path separator or naming something that exists is a file; else it must be a code.
bool NamesWordListFile(const std::string& value);
WordListChoice ChooseWordList(const Options& options);

// The one place that maps a command and its options to the method they ask for.
MethodRequest RequestOf(const Options& options, const std::shared_ptr<const WordList>& ownList = nullptr);

// The one line --entropy prints: "N.NN bits (exact)" or "N.NN bits (lower bound)".
std::string EntropyLine(double bits, bool exact);

// For --bits: sets the size of `request` (length or number of words) to the smallest that reaches the
// target and returns the line that says so, or returns nothing and the reason in `error` when no size up
// to the largest does.
std::optional<std::string> ApplyBitsTarget(MethodRequest& request, int bits, std::string& error);

// Why the options make no password, as a script is told; empty when they make one.
std::string NothingToDrawMessage(NothingToDraw reason, const Options& options);
// The same for a request, with the details a site's rules give (the host, the requirement, the limits).
std::string NothingToDrawMessage(const RequestVerdict& verdict, const Options& options);

// True for reasons that make every answer wrong, not only the passwords: a site's rules that give
// nothing are refused before --bits, --entropy and --explain, since "0.00 bits" would read as an answer.
bool RefusedOutright(NothingToDraw reason);

// What the page reading dropped, a line each: "rules: position 10: 'required:' has no value and is ignored".
std::vector<std::string> RulesWarnings(const RequestVerdict& verdict);

// The request builders of the command registry, one a command.
MethodRequest SimpleRequestOf(const Options& options, const std::shared_ptr<const WordList>& ownList);
MethodRequest PatternRequestOf(const Options& options, const std::shared_ptr<const WordList>& ownList);
MethodRequest PronounceableRequestOf(const Options& options, const std::shared_ptr<const WordList>& ownList);
MethodRequest PassphraseRequestOf(const Options& options, const std::shared_ptr<const WordList>& ownList);
MethodRequest SiteRequestOf(const Options& options, const std::shared_ptr<const WordList>& ownList);

// A rules text that does not follow the language: "rules: position 12: unknown class 'lowr'".
std::optional<std::string> RulesSyntaxMessage(const RequestVerdict& verdict);

}  // namespace kw::cli
