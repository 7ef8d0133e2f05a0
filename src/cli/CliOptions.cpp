#include "cli/CliOptions.h"

#include <cstdint>

#include "support/Text.h"

namespace kw::cli {

const char* const UsageText =
    "Usage:\n"
    "  keywright-cli simple          [-l LENGTH] [-c CLASSES] [-x CHARS] [-n COUNT] [-o FILE] [--entropy]\n"
    "  keywright-cli pattern PATTERN [-s] [-x CHARS] [-n COUNT] [-o FILE] [--explain | --entropy]\n"
    "  keywright-cli pronounceable   [-l LENGTH] [--case lower|upper|mixed] [--substitute single|multi]\n"
    "                                [-n COUNT] [-o FILE] [--entropy]\n"
    "  keywright-cli passphrase      [-w WORDS] [--separator C] [--case lower|title|upper] [--digit]\n"
    "                                [-n COUNT] [-o FILE] [--entropy]\n"
    "  keywright-cli --help | --version\n"
    "\n"
    "Passwords are drawn from the kernel's CSPRNG and written one a line (UTF-8) to standard output.\n"
    "\n"
    "  -l LENGTH      password length, 1 to 1024 (default 8)\n"
    "  --bits N       simple, pronounceable, passphrase: instead of -l or -w, the smallest length (or\n"
    "                 number of words) whose entropy is at least N bits; it is named on standard error\n"
    "  -c CLASSES     simple: any of a (lower case), A (upper case), d (digits), $ (special); default aAd$\n"
    "  -x CHARS       characters never to use\n"
    "  -n COUNT       number of passwords, 0 to 2147483647 (default 1)\n"
    "  -o FILE        write FILE instead (UTF-16LE with byte-order mark, CR LF, owner-only access)\n"
    "  -s             pattern: shuffle the positions of every password\n"
    "  --explain      pattern: print the compiled pattern as JSON, with the entropy of every element\n"
    "                 (\"bits\", \"min_bits\"), and generate nothing\n"
    "  --entropy      print the entropy of one password of these settings, computed from the\n"
    "                 settings, as one line \"N.NN bits (exact)\" or \"N.NN bits (lower bound)\",\n"
    "                 and generate nothing\n"
    "  --case MODE    pronounceable: lower, upper or mixed (default lower)\n"
    "  --substitute M pronounceable: look-alike substitution, single or multi; each line is then\n"
    "                 the word, \" = \" and its substituted form\n"
    "  -w WORDS       passphrase: number of words, 1 to 20 (default 6), from the EFF large word list\n"
    "                 (7,776 words; (c) Electronic Frontier Foundation, https://www.eff.org/dice,\n"
    "                 CC BY 3.0 US)\n"
    "  --separator C  passphrase: the character between the words (default a space; \"\" for none)\n"
    "  --case MODE    passphrase: lower, title or upper (default lower)\n"
    "  --digit        passphrase: add one random digit at a random place\n"
    "\n"
    "Pattern language: a A d h H p b $ are one character of a class (lower, upper, digit, hex, HEX,\n"
    "punctuation, bracket, special); \\x is x itself; X[n] repeats X n times; {...} picks one item\n"
    "per character; anything else stands for itself.\n";

namespace {

// A whole decimal number within [min, max]; no sign, blanks or other characters.
bool ParseNumber(const std::string& text, long long min, long long max, long long& value) {
    if (text.empty() || text.size() > 12) return false;
    long long v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < min || v > max) return false;
    value = v;
    return true;
}

bool Allowed(Command command, const std::string& option) {
    switch (command) {
        case Command::Simple:
            return option == "-l" || option == "-c" || option == "-x" || option == "-n" || option == "-o" ||
                   option == "--entropy" || option == "--bits";
        case Command::Pattern:
            return option == "-s" || option == "-x" || option == "-n" || option == "-o" ||
                   option == "--explain" || option == "--entropy";
        case Command::Pronounceable:
            return option == "-l" || option == "--case" || option == "--substitute" || option == "-n" ||
                   option == "-o" || option == "--entropy" || option == "--bits";
        case Command::Passphrase:
            return option == "-w" || option == "--separator" || option == "--case" || option == "--digit" ||
                   option == "-n" || option == "-o" || option == "--entropy" || option == "--bits";
        default:
            return false;
    }
}

}  // namespace

ParseResult ParseArguments(const std::vector<std::string>& args) {
    const auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
    if (args.empty())
        return fail("no command given (simple, pattern, pronounceable or passphrase); see --help");

    Options options;
    const std::string& name = args[0];
    if (name == "--help" || name == "-h") {
        options.command = Command::Help;
        return {options, {}};
    }
    if (name == "--version") {
        options.command = Command::Version;
        return {options, {}};
    }
    if (name == "simple")
        options.command = Command::Simple;
    else if (name == "pattern")
        options.command = Command::Pattern;
    else if (name == "pronounceable")
        options.command = Command::Pronounceable;
    else if (name == "passphrase")
        options.command = Command::Passphrase;
    else
        return fail("unknown command '" + name + "'; expected simple, pattern, pronounceable or passphrase");

    bool havePattern = false;
    bool optionsEnded = false;
    bool haveLength = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            if (options.command != Command::Pattern || havePattern)
                return fail("unexpected argument '" + arg + "'");
            options.pattern = arg;
            havePattern = true;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            options.command = Command::Help;
            return {options, {}};
        }
        if (!Allowed(options.command, arg)) return fail("unknown option '" + arg + "' for " + name);
        if (arg == "-s") {
            options.shuffle = true;
            continue;
        }
        if (arg == "--explain") {
            options.explain = true;
            continue;
        }
        if (arg == "--entropy") {
            options.entropy = true;
            continue;
        }
        if (arg == "--digit") {
            options.digit = true;
            continue;
        }
        if (i + 1 >= args.size()) return fail("option " + arg + " needs a value");
        const std::string& value = args[++i];
        long long number = 0;
        if (arg == "-l") {
            if (!ParseNumber(value, 1, 1024, number))
                return fail("length must be a whole number from 1 to 1024, not '" + value + "'");
            options.length = static_cast<int>(number);
            haveLength = true;
        } else if (arg == "-w") {
            if (!ParseNumber(value, MinPassphraseWords, MaxPassphraseWords, number))
                return fail("words must be a whole number from 1 to 20, not '" + value + "'");
            options.words = static_cast<int>(number);
            haveLength = true;
        } else if (arg == "--bits") {
            if (!ParseNumber(value, 1, 1000000, number))
                return fail("bits must be a whole number from 1 to 1000000, not '" + value + "'");
            options.bits = static_cast<int>(number);
        } else if (arg == "--separator") {
            if (!IsPassphraseSeparator(FromUtf8(value)) || ToUtf8(FromUtf8(value)) != value)
                return fail("the separator must be one character or none (\"\"), not '" + value + "'");
            options.separator = value;
        } else if (arg == "-n") {
            if (!ParseNumber(value, 0, INT32_MAX, number))
                return fail("count must be a whole number from 0 to 2147483647, not '" + value + "'");
            options.count = static_cast<unsigned>(number);
        } else if (arg == "-c") {
            if (value.empty() || value.find_first_not_of("aAd$") != std::string::npos)
                return fail("classes must be any of the letters a, A, d and $, not '" + value + "'");
            options.classes = value;
        } else if (arg == "-x") {
            options.exclusion = value;
        } else if (arg == "-o") {
            if (value.empty()) return fail("option -o needs a file name");
            options.outputFile = value;
        } else if (arg == "--case" && options.command == Command::Passphrase) {
            if (value == "lower")
                options.wordCase = kw::PassphraseLower;
            else if (value == "title")
                options.wordCase = kw::PassphraseTitle;
            else if (value == "upper")
                options.wordCase = kw::PassphraseUpper;
            else
                return fail("case must be lower, title or upper, not '" + value + "'");
        } else if (arg == "--case") {
            if (value == "lower")
                options.caseMode = kw::Lower;
            else if (value == "upper")
                options.caseMode = kw::Upper;
            else if (value == "mixed")
                options.caseMode = kw::Mixed;
            else
                return fail("case must be lower, upper or mixed, not '" + value + "'");
        } else if (arg == "--substitute") {
            if (value != "single" && value != "multi")
                return fail("substitution must be single or multi, not '" + value + "'");
            options.substitute = true;
            options.multiSubstitute = value == "multi";
        }
    }
    if (options.command == Command::Pattern && !havePattern)
        return fail("pattern: the PATTERN argument is missing");
    if (options.command == Command::Pattern && options.pattern.empty())
        return fail("pattern: the pattern is empty");
    if (options.explain && options.entropy) return fail("--explain and --entropy cannot be used together");
    if (options.bits && haveLength)
        return fail(std::string("--bits and ") + (options.command == Command::Passphrase ? "-w" : "-l") +
                    " cannot be used together");
    return {options, {}};
}

}  // namespace kw::cli
