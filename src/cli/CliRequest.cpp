#include "cli/CliRequest.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "support/PassphraseLists.h"
#include "support/StringHelpers.h"
#include "support/WordListFile.h"

namespace kw::cli {

namespace {

// The -c letters are the pattern's class placeholders.
SimpleConfig SimpleConfigOf(const Options& options) {
    const auto has = [&options](char c) { return options.classes.find(c) != std::string::npos; };
    return {options.length, has('a'), has('A'), has('d'), has('$'), FromUtf8(options.exclusion)};
}

}  // namespace

bool NamesWordListFile(const std::string& value) {
    if (value.find_first_of("/\\") != std::string::npos) return true;
    std::error_code error;
    return std::filesystem::exists(std::filesystem::u8path(value), error);
}

WordListChoice ChooseWordList(const Options& options) {
    WordListChoice choice;
    if (options.command != Command::Passphrase) return choice;
    if (!NamesWordListFile(options.list)) {
        if (FindPassphraseList(options.list) >= 0) return choice;
        std::string codes;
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
    if (load.prefixes && options.separator.empty())
        choice.notes.push_back(options.list +
                               ": a word is the start of another and there is no separator: a phrase can "
                               "be read in more than one way, and its entropy is a lower bound");
    return choice;
}

MethodRequest RequestOf(const Options& options, std::shared_ptr<const WordList> ownList) {
    switch (options.command) {
        case Command::Pattern:
            return PatternRequest({FromUtf8(options.pattern), FromUtf8(options.exclusion), options.shuffle});
        case Command::Pronounceable:
            return PronounceableRequest(
                {options.length, options.caseMode, options.substitute, options.multiSubstitute});
        case Command::Passphrase:
            return PassphraseRequest({options.words, FromUtf8(options.separator), options.wordCase,
                                      options.digit, options.list, std::move(ownList)});
        case Command::Simple:
        default:
            return SimpleRequest(SimpleConfigOf(options));
    }
}

std::string EntropyLine(double bits, bool exact) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f bits (%s)", bits + 0.0, exact ? "exact" : "lower bound");
    return text;
}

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
        const EntropyResult most = request.WithSize(sizes->max).Entropy();
        const std::string max = std::to_string(sizes->max);
        error = asked + ": no " + (words ? "number of words" : "length") + " up to " + max + " reaches it; " +
                max + (words ? " words give " : " characters give ") + EntropyLine(most.shannon, most.exact);
        return std::nullopt;
    }
    request = request.WithSize(choice->size);
    return asked + ": " + std::to_string(choice->size) +
           (words ? (choice->size == 1 ? " word, " : " words, ")
                  : (choice->size == 1 ? " character, " : " characters, ")) +
           EntropyLine(choice->entropy.shannon, choice->entropy.exact);
}

// The window makes empty passwords then, but a script must not take one for a good password.
std::string NothingToDrawMessage(NothingToDraw reason, const Options& options) {
    switch (reason) {
        case NothingToDraw::None:
            return {};
        case NothingToDraw::NoClass:
        case NothingToDraw::EveryCharacterExcluded:
            return "nothing to draw from: -x excludes every character of the classes " + options.classes;
        case NothingToDraw::PatternEmpty:
        case NothingToDraw::PatternDropsOut:
            break;
    }
    return "nothing to draw from: every element of the pattern drops out (excluded, or repeated 0 times)";
}

}  // namespace kw::cli
