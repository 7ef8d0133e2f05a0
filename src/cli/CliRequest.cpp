/*
 * Turns the parsed Options into a MethodRequest, and the outcome of a request into the text a user
 * reads. ChooseWordList settles what --list means and may yield a loaded list; RequestOf hands
 * that list to the function in the command's registry row, which builds the request.
 * ApplyBitsTarget can then replace the request with one of another size. The remaining functions
 * turn a RequestVerdict or a NothingToDraw reason into messages. Nothing here prints or keeps
 * state between calls: texts, notes and status codes go back to the caller.
 */
#include "cli/CliRequest.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "support/Limits.h"
#include "support/PassphraseLists.h"

#include "support/StringHelpers.h"
#include "support/WordListFile.h"

namespace kw::cli {

namespace {

// The -c letters are the pattern's class placeholders.
SimpleConfig SimpleConfigOf(const Options& options) {
    // Order and repeats in the letters do not matter, only presence: "da" and "add" both give
    // true, false, true, false for the four flags.
    const auto has = [&options](char c) { return options.classes.find(c) != std::string::npos; };
    return {options.length, has('a'), has('A'), has('d'), has('$'), FromUtf8(options.exclusion)};
}

}  // namespace

// A slash or backslash anywhere makes the value a path without a look at the disk, so a mistyped
// "./words" gets the loader's error and not "unknown word list". A bare name is a path only if
// such a file exists. ChooseWordList asks this before it looks up the built-in codes, so a file
// named "en" in the working directory is taken in place of the built-in list.
bool NamesWordListFile(const std::string& value) {
    if (value.find_first_of("/\\") != std::string::npos) return true;
    // With the error_code overload, a name the file system cannot query counts as not existing
    // instead of throwing.
    std::error_code error;
    return std::filesystem::exists(std::filesystem::u8path(value), error);
}

// Leaves the choice as constructed for other commands and for a built-in code, so ownList is set
// only when a file was loaded. On failure, error holds the message and status tells the kinds
// apart: 2 for a name that is neither a code nor a file, 1 for a file that did not load.
WordListChoice ChooseWordList(const Options& options) {
    WordListChoice choice;
    if (options.command != Command::Passphrase) return choice;
    if (!NamesWordListFile(options.list)) {
        if (FindPassphraseList(options.list) >= 0) return choice;
        std::string codes;
        // The test for the first code comes before the test for the last, so a single code gets no
        // " or ". Three codes a, b and c give "a, b or c".
        for (std::size_t i = 0; i < PassphraseLists.size(); ++i)
            codes += std::string(i == 0                            ? ""
                                 : i + 1 == PassphraseLists.size() ? " or "
                                                                   : ", ") +
                     std::string(PassphraseLists[i].code);
        choice.status = 2;
        choice.error = "unknown word list '" + options.list + "': expected " + codes + ", or a file";
        return choice;
    }
    const WordListLoad load =
        LoadWordListFile(std::filesystem::u8path(options.list), FromUtf8(options.separator));
    if (load.error != WordListError::None) {
        choice.status = 1;
        choice.error = options.list + ": " + WordListErrorText(load);
        return choice;
    }
    choice.ownList = load.list;
    for (const std::string& note : WordListNotes(load)) choice.notes.push_back(options.list + ": " + note);
    // Without a separator, different draws can give the same text: from the words a, ab, b and bb,
    // both a+bb and ab+b spell "abb". There are then fewer distinct phrases than draws. Any
    // separator at all suppresses this note.
    if (load.prefixes && options.separator.empty())
        choice.notes.push_back(options.list +
                               ": a word is the start of another and there is no separator: a phrase can "
                               "be read in more than one way, and its entropy is a lower bound");
    return choice;
}

// The list parameter is unused in this and the other functions that leave it unnamed; it is there
// so that they share the signature of CommandEntry::request.
MethodRequest SimpleRequestOf(const Options& options, const std::shared_ptr<const WordList>& /*ownList*/) {
    return SimpleRequest(SimpleConfigOf(options));
}

MethodRequest PatternRequestOf(const Options& options, const std::shared_ptr<const WordList>& /*ownList*/) {
    return PatternRequest({FromUtf8(options.pattern), FromUtf8(options.exclusion), options.shuffle});
}

MethodRequest PronounceableRequestOf(const Options& options,
                                     const std::shared_ptr<const WordList>& /*ownList*/) {
    return PronounceableRequest(
        {options.length, options.caseMode, options.substitute, options.multiSubstitute});
}

// The list's name goes along with ownList, which carries the words when --list named a file.
MethodRequest PassphraseRequestOf(const Options& options, const std::shared_ptr<const WordList>& ownList) {
    return PassphraseRequest(
        {options.words, FromUtf8(options.separator), options.wordCase, options.digit, options.list, ownList});
}

// The sources have a fixed precedence: page rules, then --rules, then the host. The optionals are
// tested, not their text, so an empty --rules value still counts as rules and does not fall back
// to the host.
MethodRequest SiteRequestOf(const Options& options, const std::shared_ptr<const WordList>& /*ownList*/) {
    // A missing -l is passed on as 0, which stands for "no length asked".
    const int length = options.siteLength.value_or(0);
    if (options.pageRules)
        return SiteRulesRequest(
            {{}, FromUtf8(*options.pageRules), length, FromUtf8(options.exclusion), SiteRulesReading::Page});
    if (!options.rules)
        return SiteRulesRequest::ForHost(FromUtf8(options.site), length, FromUtf8(options.exclusion));
    return SiteRulesRequest({{}, FromUtf8(*options.rules), length, FromUtf8(options.exclusion)});
}

// Help and Version make no request: main prints their text before it asks for one.
MethodRequest RequestOf(const Options& options, const std::shared_ptr<const WordList>& ownList) {
    const CommandEntry* command = FindCommand(options.command);
    // A command without a registry row is a mistake of the calling code, not of the user, hence an
    // exception and not an error text. Without the check the next line would dereference null.
    if (!command) throw std::logic_error("keywright-cli: no request for this command");
    return command->request(options, ownList);
}

std::string EntropyLine(double bits, bool exact) {
    char text[64];
    // Adding 0.0 turns a negative zero into a positive one, which would otherwise print as
    // "-0.00". Two decimals are kept: 12.9248 prints as "12.92 bits (exact)".
    std::snprintf(text, sizeof text, "%.2f bits (%s)", bits + 0.0, exact ? "exact" : "lower bound");
    return text;
}

// On success the request is replaced by one of the chosen size and the returned line reports it.
// On failure the result is empty, error is set and the request is left as it was.
std::optional<std::string> ApplyBitsTarget(MethodRequest& request, int bits, std::string& error) {
    const std::string asked = "--bits " + std::to_string(bits);
    const std::optional<SizeRange> sizes = request.Sizes();
    if (!sizes) {
        error = asked + ": this method has no length to choose";
        return std::nullopt;
    }
    const bool words = sizes->unit == SizeRange::Words;
    const std::optional<SizeChoice> choice = request.SmallestSizeFor(static_cast<double>(bits));
    if (!choice) {
        // The entropy at the largest size is worked out only for the message, to show how far
        // short of the target the method stays.
        const EntropyResult most = request.WithSize(sizes->max).Entropy();
        const std::string max = std::to_string(sizes->max);
        error = asked + ": no " + (words ? "number of words" : "length") + " up to " + max + " reaches it; " +
                max + (words ? " words give " : " characters give ") + EntropyLine(most.shannon, most.exact);
        return std::nullopt;
    }
    // The choice carries its own size and entropy, so the line below needs no second calculation.
    // One word of 12.9248 bits for a target of 12 gives "--bits 12: 1 word, 12.92 bits (exact)".
    request = request.WithSize(choice->size);
    return asked + ": " + std::to_string(choice->size) +
           (words ? (choice->size == 1 ? " word, " : " words, ")
                  : (choice->size == 1 ? " character, " : " characters, ")) +
           EntropyLine(choice->entropy.shannon, choice->entropy.exact);
}

// The window makes empty passwords then, but a script must not take one for a good password.
std::string NothingToDrawMessage(NothingToDraw reason, const Options& options) {
    // The switch has no default, so a compiler that checks enum switches can point out a new
    // reason left without a case. The two pattern reasons break out to the shared message at the
    // end.
    switch (reason) {
        case NothingToDraw::None:
            return {};
        case NothingToDraw::NoClass:
        case NothingToDraw::EveryCharacterExcluded:
            return "nothing to draw from: -x excludes every character of the classes " + options.classes;
        case NothingToDraw::PatternEmpty:
        case NothingToDraw::PatternDropsOut:
            break;
        case NothingToDraw::SiteUnknownHost:
            return "no password rules are known for " + options.site + "; give them with --rules";
        case NothingToDraw::SiteRulesSyntax:
            return "the rules do not follow the rules language";
        case NothingToDraw::SiteNoCharacter:
            return "nothing to draw from: -x excludes every character the rules allow";
        case NothingToDraw::SiteRequirementEmptied:
            return "nothing to draw from: -x excludes every character of a requirement";
        case NothingToDraw::SiteUnsatisfiable:
            return "no password satisfies these rules";
        case NothingToDraw::SiteLengthOutOfRange:
            return "the length is outside the rules' limits";
        case NothingToDraw::SiteTooComplex:
            return "the rules have too many combinations of requirements to count";
    }
    return "nothing to draw from: every element of the pattern drops out (excluded, or repeated 0 times)";
}

}  // namespace kw::cli

namespace kw::cli {

namespace {

// An empty result means the verdict has no specific site problem to describe, and the caller then
// falls back to the message for the general reason.
std::string SiteProblemMessage(const RequestVerdict& verdict) {
    const std::string whose = verdict.host.empty() ? "the rules" : "the rules of " + ToUtf8(verdict.host);
    // The limits are optional because rules need not state them; a missing one would print as 0.
    const auto number = [](std::optional<int> value) { return std::to_string(value.value_or(0)); };
    const std::string requirement = "'required: " + ToUtf8(verdict.emptiedRequirement) + "'";
    switch (verdict.siteProblem) {
        case SiteRulesProblem::NoPrintableCharacter:
            return "no password satisfies " + whose + ": the rules allow no printable ASCII character";
        case SiteRulesProblem::RequirementWithoutCharacter:
            return "no password satisfies " + whose + ": the requirement " + requirement +
                   " names no printable ASCII character";
        case SiteRulesProblem::MaxLengthZero:
            return "no password satisfies " + whose + ": maxlength 0 allows no password";
        case SiteRulesProblem::MaxConsecutiveZero:
            return "no password satisfies " + whose + ": max-consecutive 0 allows no password";
        case SiteRulesProblem::NoCharacter:
            return "nothing to draw from: -x excludes every character " + whose + " allow";
        case SiteRulesProblem::RequirementEmptied:
            return "nothing to draw from: -x excludes every character of the requirement " + requirement;
        // Both numbers are shown because neither is wrong alone: minlength 20 with maxlength 12
        // leaves no length that fits.
        case SiteRulesProblem::LengthLimitsContradict:
            return "no password satisfies " + whose + ": minlength " + number(verdict.minLength) +
                   " is above maxlength " + number(verdict.maxLength);
        // Requirements that each need their own character set a least length: five of them cannot
        // fit when the longest allowed password has four characters.
        case SiteRulesProblem::TooManyRequirements:
            return "no password satisfies " + whose + ": " + std::to_string(verdict.requirementCount) +
                   " requirements, each with a character of its own, do not fit in " +
                   std::to_string(verdict.lengths.max) + " characters";
        // The limit exceeded here is the program's own MaxPasswordLength, not one the rules state.
        case SiteRulesProblem::MinLengthTooLarge:
            return "no password satisfies " + whose + ": minlength " + number(verdict.minLength) +
                   " is above the longest password, " + std::to_string(MaxPasswordLength);
        case SiteRulesProblem::LengthOutOfRange:
            return "length " + std::to_string(verdict.length) + " is outside the limits of " + whose + ", " +
                   std::to_string(verdict.lengths.min) + " to " + std::to_string(verdict.lengths.max) +
                   " characters";
        case SiteRulesProblem::NoValidPassword:
            return "no password of " + std::to_string(verdict.length) + " characters satisfies " + whose;
        case SiteRulesProblem::TooComplex:
            return whose + " have too many combinations of requirements to count";
        case SiteRulesProblem::None:
        case SiteRulesProblem::BitsUnreachable:
            break;
    }
    return {};
}

}  // namespace

// Prefers the detailed site message to the general one: for contradicting limits the user sees
// both numbers and not just "no password satisfies these rules". An unknown host or a syntax error
// skips that step and is worded from the reason alone.
std::string NothingToDrawMessage(const RequestVerdict& verdict, const Options& options) {
    if (verdict.reason != NothingToDraw::SiteUnknownHost && verdict.reason != NothingToDraw::SiteRulesSyntax)
        if (std::string message = SiteProblemMessage(verdict); !message.empty()) return message;
    return NothingToDrawMessage(verdict.reason, options);
}

// True for every site reason, false for the simple and pattern ones. None is false as well, so
// false does not by itself mean that there is something to draw from.
bool RefusedOutright(NothingToDraw reason) {
    switch (reason) {
        case NothingToDraw::SiteUnknownHost:
        case NothingToDraw::SiteRulesSyntax:
        case NothingToDraw::SiteNoCharacter:
        case NothingToDraw::SiteRequirementEmptied:
        case NothingToDraw::SiteUnsatisfiable:
        case NothingToDraw::SiteLengthOutOfRange:
        case NothingToDraw::SiteTooComplex:
            return true;
        case NothingToDraw::None:
        case NothingToDraw::NoClass:
        case NothingToDraw::EveryCharacterExcluded:
        case NothingToDraw::PatternEmpty:
        case NothingToDraw::PatternDropsOut:
            break;
    }
    return false;
}

// One line for each warning, in the verdict's order; the result is empty when there are none.
std::vector<std::string> RulesWarnings(const RequestVerdict& verdict) {
    std::vector<std::string> lines;
    for (const SiteRulesWarning& warning : verdict.warnings)
        lines.push_back("rules: position " + std::to_string(warning.position) + ": " +
                        ToUtf8(warning.message));
    return lines;
}

// Gives the position and cause that the general message for SiteRulesSyntax lacks; empty when the
// rules parsed without an error.
std::optional<std::string> RulesSyntaxMessage(const RequestVerdict& verdict) {
    if (!verdict.syntaxError) return std::nullopt;
    return "rules: position " + std::to_string(verdict.syntaxError->position) + ": " +
           ToUtf8(verdict.syntaxError->message);
}

}  // namespace kw::cli
