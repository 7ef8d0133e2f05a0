/*
 * Turns an entropy target into a length or a number of words. ApplyBitsTarget picks a bound per
 * character or word for the command; SmallestLengthFor starts at the first length that bound
 * permits and walks upward, and each step measures a trial copy through EntropyOfOptions. The
 * caller's options change only once a length is found. When none is, they stay as they were and
 * the message quotes what the largest length gives.
 */
#include "cli/BitsTarget.h"

#include <cmath>

#include "cli/Explain.h"
#include "engine/PasswordGenerator.h"
#include "support/StringHelpers.h"

namespace kw::cli {

namespace {

// A simple character is one of the chosen classes' characters: at most log2 of their number of bits.
double SimpleCap(const Options& options) {
    const std::size_t characters = SimpleCharacterCount(SimpleConfigOf(options));
    // With no characters left log2(0) would be minus infinity. Counting one instead gives a cap of
    // 0, which SmallestLengthFor takes as a target out of reach.
    return std::log2(static_cast<double>(std::max<std::size_t>(characters, 1)));
}

// A word of k letters is one of 26^k; MiXeD adds its coin, a single substitution at most
// 1 + log2(L) / 2 per letter (docs/entropy.md); the multi-character figure counts the shown letters only.
double PronounceableCap(const Options& options) {
    double cap = std::log2(26.0) + (options.caseMode == Mixed ? 1.0 : 0.0);
    if (options.substitute) {
        std::size_t most = 1;
        for (int letter = 0; letter < 26; ++letter)
            most = std::max(most, SingleSubstitutionsOf(letter).size());
        // The letter with the most forms sets the bound for every letter. With 4 forms it adds 1 +
        // 0.5 * 2 = 2 bits.
        cap += 1.0 + 0.5 * std::log2(static_cast<double>(most));
    }
    return cap;
}

}  // namespace

SimpleConfig SimpleConfigOf(const Options& options) {
    const auto has = [&options](char c) { return options.classes.find(c) != std::string::npos; };
    return {options.length, has('a'), has('A'), has('d'), has('$'), FromUtf8(options.exclusion)};
}

std::optional<LengthChoice> SmallestLengthFor(double bits, int max, double cap,
                                              const std::function<EntropyResult(int)>& entropyAt) {
    // For 80 bits and a cap of 6.5, 80 / 6.5 is 12.3, so the search starts at 13. A cap of 0
    // starts it past max, and the loop does not run.
    const int first = cap > 0 ? std::max(1, static_cast<int>(std::ceil(bits / cap))) : max + 1;
    for (int length = first; length <= max; ++length) {
        const EntropyResult entropy = entropyAt(length);
        // Going up one by one makes the first hit the smallest, without assuming that the figure
        // grows at every step.
        if (entropy.shannon >= bits) return LengthChoice{length, entropy};
    }
    return std::nullopt;
}

EntropyResult EntropyOfOptions(const Options& options) {
    switch (options.command) {
        case Command::Simple:
            return EntropyOf(SimpleConfigOf(options));
        case Command::Pattern:
            return EntropyOfPattern(FromUtf8(options.pattern), FromUtf8(options.exclusion), options.shuffle);
        case Command::Pronounceable:
            return EntropyOfPronounceable(options.length, options.caseMode, options.substitute,
                                          options.multiSubstitute);
        case Command::Passphrase:
            return EntropyOfPassphrase(
                {options.words, FromUtf8(options.separator), options.wordCase, options.digit});
        default:
            return {};
    }
}

std::optional<std::string> ApplyBitsTarget(Options& options, std::string& error) {
    const bool words = options.command == Command::Passphrase;
    const int max = words ? MaxPassphraseWords : MaxPasswordLength;
    const double cap = options.command == Command::Simple          ? SimpleCap(options)
                       : options.command == Command::Pronounceable ? PronounceableCap(options)
                                                                   : 1e9;  // 20 words are quickly tried
    const auto at = [&options, words](int length) {
        // Each trial works on a copy, so a failed search leaves no half-tried length behind.
        Options trial = options;
        (words ? trial.words : trial.length) = length;
        return EntropyOfOptions(trial);
    };
    // The caller must have set options.bits; it is read unchecked here.
    const auto target = static_cast<double>(*options.bits);
    const std::string asked = "--bits " + std::to_string(*options.bits);
    const std::optional<LengthChoice> choice = SmallestLengthFor(target, max, cap, at);
    if (!choice) {
        const EntropyResult most = at(max);
        error = asked + ": no " + (words ? "number of words" : "length") + " up to " + std::to_string(max) +
                " reaches it; " + std::to_string(max) + (words ? " words give " : " characters give ") +
                EntropyLine(most.shannon, most.exact);
        return std::nullopt;
    }
    (words ? options.words : options.length) = choice->length;
    return asked + ": " + std::to_string(choice->length) +
           (words ? (choice->length == 1 ? " word, " : " words, ")
                  : (choice->length == 1 ? " character, " : " characters, ")) +
           EntropyLine(choice->entropy.shannon, choice->entropy.exact);
}

}  // namespace kw::cli
