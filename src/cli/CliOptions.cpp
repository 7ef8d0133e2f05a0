#include "cli/CliOptions.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "support/Limits.h"
#include "support/StringHelpers.h"

namespace kw::cli {

const std::array<OptionEntry, 17> OptionTable = {{
    {OptionId::Length, 'l', "length", "LENGTH", ForSimple | ForPronounceable,
     "password length, 1 to {MaxPasswordLength} (default 8)"},
    {OptionId::Bits, 0, "bits", "N", ForSimple | ForPronounceable | ForPassphrase,
     "simple, pronounceable, passphrase: instead of -l or -w, the smallest\n"
     "length (or number of words) whose entropy is at least N bits; it is named\n"
     "on standard error"},
    {OptionId::Classes, 'c', "classes", "CLASSES", ForSimple,
     "simple: any of a (lower case), A (upper case), d (digits), $ (special);\ndefault aAd$"},
    {OptionId::Exclude, 'x', "exclude", "CHARS", ForSimple | ForPattern, "characters never to use"},
    {OptionId::Count, 'n', "count", "COUNT", ForEvery,
     "number of passwords, 0 to {MaxPasswordCount} (default 1)"},
    {OptionId::Output, 'o', "output", "FILE", ForEvery,
     "write FILE instead (UTF-16LE with byte-order mark, CR LF, owner-only\naccess)"},
    {OptionId::Shuffle, 's', "shuffle", "", ForPattern, "pattern: shuffle the positions of every password"},
    {OptionId::Explain, 0, "explain", "", ForPattern,
     "pattern: print the compiled pattern as JSON, with the entropy of every\n"
     "element (\"bits\", \"min_bits\"), and generate nothing"},
    {OptionId::Entropy, 0, "entropy", "", ForEvery,
     "print the entropy of one password of these settings, computed from the\n"
     "settings, as one line \"N.NN bits (exact)\" or \"N.NN bits (lower bound)\",\n"
     "and generate nothing"},
    {OptionId::Case, 0, "case", "MODE", ForPronounceable,
     "pronounceable: lower, upper or mixed (default lower)"},
    {OptionId::Substitute, 0, "substitute", "METHOD", ForPronounceable,
     "pronounceable: look-alike substitution, single or multi; each line is then\n"
     "the word, \" = \" and its substituted form"},
    {OptionId::Words, 'w', "words", "WORDS", ForPassphrase,
     "passphrase: number of words, 1 to {MaxPassphraseWords} (default 6), from the\n"
     "EFF large word list (7,776 words; (c) Electronic Frontier Foundation,\n"
     "https://www.eff.org/dice, CC BY 3.0 US)"},
    {OptionId::Separator, 0, "separator", "C", ForPassphrase,
     "passphrase: the character between the words (default a space; \"\"\nfor none)"},
    {OptionId::Case, 0, "case", "MODE", ForPassphrase, "passphrase: lower, title or upper (default lower)"},
    {OptionId::Digit, 0, "digit", "", ForPassphrase, "passphrase: add one random digit at a random place"},
    {OptionId::Help, 'h', "help", "", ForEvery, ""},
    {OptionId::Version, 0, "version", "", 0, ""},
}};

unsigned CommandBit(Command command) {
    switch (command) {
        case Command::Simple:
            return ForSimple;
        case Command::Pattern:
            return ForPattern;
        case Command::Pronounceable:
            return ForPronounceable;
        case Command::Passphrase:
            return ForPassphrase;
        default:
            return 0;
    }
}

namespace {

bool Spells(const OptionEntry& entry, std::string_view spelling) {
    if (spelling.size() == 2 && spelling[0] == '-' && entry.shortName != 0)
        return spelling[1] == entry.shortName;
    return spelling.size() > 2 && spelling.substr(0, 2) == "--" && spelling.substr(2) == entry.longName;
}

std::string ExpandLimits(std::string_view text) {
    const std::pair<std::string_view, long long> limits[] = {
        {"{MaxPasswordLength}", MaxPasswordLength},
        {"{MaxPasswordCount}", MaxPasswordCount},
        {"{MaxPassphraseWords}", MaxPassphraseWords},
    };
    std::string out(text);
    for (const auto& [name, value] : limits)
        for (std::size_t at; (at = out.find(name)) != std::string::npos;)
            out.replace(at, name.size(), std::to_string(value));
    return out;
}

}  // namespace

const OptionEntry* FindOption(std::string_view spelling, Command command) {
    for (const OptionEntry& entry : OptionTable)
        if ((entry.commands & CommandBit(command)) != 0 && Spells(entry, spelling)) return &entry;
    return nullptr;
}

std::string UsageText() {
    std::string out =
        "Usage:\n"
        "  keywright-cli simple          [-l LENGTH] [-c CLASSES] [-x CHARS] [-n COUNT] [-o FILE] "
        "[--entropy]\n"
        "  keywright-cli pattern PATTERN [-s] [-x CHARS] [-n COUNT] [-o FILE] [--explain | --entropy]\n"
        "  keywright-cli pronounceable   [-l LENGTH] [--case lower|upper|mixed] [--substitute single|multi]\n"
        "                                [-n COUNT] [-o FILE] [--entropy]\n"
        "  keywright-cli passphrase      [-w WORDS] [--separator C] [--case lower|title|upper] [--digit]\n"
        "                                [-n COUNT] [-o FILE] [--entropy]\n"
        "  keywright-cli --help | --version\n"
        "\n"
        "Passwords are drawn from the kernel's CSPRNG and written one a line (UTF-8) to standard output.\n"
        "Every option has a long form: --length 16 and --length=16 are -l 16.\n"
        "\n";
    // "  -l, --length LENGTH  " or "      --bits N  ": the help column is the widest of these.
    const auto left = [](const OptionEntry& entry) {
        std::string text = entry.shortName != 0 ? std::string{'-', entry.shortName, ','} : std::string("   ");
        text += " --";
        text += entry.longName;
        if (!entry.argument.empty()) (text += ' ') += entry.argument;
        return text;
    };
    std::size_t column = 0;
    for (const OptionEntry& entry : OptionTable)
        if (!entry.help.empty()) column = std::max(column, left(entry).size());
    column += 2;
    for (const OptionEntry& entry : OptionTable) {
        if (entry.help.empty()) continue;
        std::string first = left(entry);
        first.resize(column, ' ');
        out += "  " + first;
        const std::string help = ExpandLimits(entry.help);
        for (std::size_t from = 0;;) {
            const std::size_t end = help.find('\n', from);
            out.append(help, from, end == std::string::npos ? std::string::npos : end - from);
            out += '\n';
            if (end == std::string::npos) break;
            out.append(2 + column, ' ');
            from = end + 1;
        }
    }
    out +=
        "\n"
        "Pattern language: a A d h H p b $ are one character of a class (lower, upper, digit, hex, HEX,\n"
        "punctuation, bracket, special); \\x is x itself; X[n] repeats X n times; {...} picks one item\n"
        "per character; anything else stands for itself.\n";
    return out;
}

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

}  // namespace

ParseResult ParseArguments(const std::vector<std::string>& args) {
    const auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
    if (args.empty())
        return fail("no command given (simple, pattern, pronounceable or passphrase); see --help");

    Options options;
    const std::string& name = args[0];
    for (const OptionEntry& entry : OptionTable) {
        if ((entry.id == OptionId::Help || entry.id == OptionId::Version) && Spells(entry, name)) {
            options.command = entry.id == OptionId::Help ? Command::Help : Command::Version;
            return {options, {}};
        }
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
        // --name=value gives the value in the same argument.
        std::string spelling = arg;
        std::optional<std::string> attached;
        if (const std::size_t equals = arg.find('='); arg.starts_with("--") && equals != std::string::npos) {
            spelling = arg.substr(0, equals);
            attached = arg.substr(equals + 1);
        }
        const OptionEntry* entry = FindOption(spelling, options.command);
        if (!entry) return fail("unknown option '" + spelling + "' for " + name);
        if (entry->argument.empty()) {
            if (attached) return fail("option " + spelling + " takes no value");
            switch (entry->id) {
                case OptionId::Help:
                    options.command = Command::Help;
                    return {options, {}};
                case OptionId::Shuffle:
                    options.shuffle = true;
                    break;
                case OptionId::Explain:
                    options.explain = true;
                    break;
                case OptionId::Entropy:
                    options.entropy = true;
                    break;
                case OptionId::Digit:
                    options.digit = true;
                    break;
                default:
                    break;
            }
            continue;
        }
        if (!attached && i + 1 >= args.size()) return fail("option " + spelling + " needs a value");
        const std::string& value = attached ? *attached : args[++i];
        long long number = 0;
        switch (entry->id) {
            case OptionId::Length:
                if (!ParseNumber(value, 1, MaxPasswordLength, number))
                    return fail("length must be a whole number from 1 to " +
                                std::to_string(MaxPasswordLength) + ", not '" + value + "'");
                options.length = static_cast<int>(number);
                haveLength = true;
                break;
            case OptionId::Words:
                if (!ParseNumber(value, MinPassphraseWords, MaxPassphraseWords, number))
                    return fail("words must be a whole number from " + std::to_string(MinPassphraseWords) +
                                " to " + std::to_string(MaxPassphraseWords) + ", not '" + value + "'");
                options.words = static_cast<int>(number);
                haveLength = true;
                break;
            case OptionId::Bits:
                if (!ParseNumber(value, 1, 1000000, number))
                    return fail("bits must be a whole number from 1 to 1000000, not '" + value + "'");
                options.bits = static_cast<int>(number);
                break;
            case OptionId::Separator:
                if (!IsPassphraseSeparator(FromUtf8(value)) || ToUtf8(FromUtf8(value)) != value)
                    return fail("the separator must be one character or none (\"\"), not '" + value + "'");
                options.separator = value;
                break;
            case OptionId::Count:
                if (!ParseNumber(value, 0, MaxPasswordCount, number))
                    return fail("count must be a whole number from 0 to " + std::to_string(MaxPasswordCount) +
                                ", not '" + value + "'");
                options.count = static_cast<unsigned>(number);
                break;
            case OptionId::Classes:
                if (value.empty() || value.find_first_not_of("aAd$") != std::string::npos)
                    return fail("classes must be any of the letters a, A, d and $, not '" + value + "'");
                options.classes = value;
                break;
            case OptionId::Exclude:
                options.exclusion = value;
                break;
            case OptionId::Output:
                if (value.empty()) return fail("option " + spelling + " needs a file name");
                options.outputFile = value;
                break;
            case OptionId::Case:
                if (options.command == Command::Passphrase) {
                    if (value == "lower")
                        options.wordCase = kw::PassphraseLower;
                    else if (value == "title")
                        options.wordCase = kw::PassphraseTitle;
                    else if (value == "upper")
                        options.wordCase = kw::PassphraseUpper;
                    else
                        return fail("case must be lower, title or upper, not '" + value + "'");
                } else if (value == "lower") {
                    options.caseMode = kw::Lower;
                } else if (value == "upper") {
                    options.caseMode = kw::Upper;
                } else if (value == "mixed") {
                    options.caseMode = kw::Mixed;
                } else {
                    return fail("case must be lower, upper or mixed, not '" + value + "'");
                }
                break;
            case OptionId::Substitute:
                if (value != "single" && value != "multi")
                    return fail("substitution must be single or multi, not '" + value + "'");
                options.substitute = true;
                options.multiSubstitute = value == "multi";
                break;
            default:
                break;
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
