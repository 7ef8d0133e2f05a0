#include "cli/CliOptions.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <utility>

#include "support/Limits.h"
#include "support/StringHelpers.h"

namespace kw::cli {

namespace {

// The value rules of the table. A store puts a checked value into one field of Options.

template <class T>
void Assign(T& field, long long number) {
    field = static_cast<T>(number);
}
template <class T>
void Assign(std::optional<T>& field, long long number) {
    field = static_cast<T>(number);
}

template <auto Field>
void StoreTrue(Options& options, const OptionValue&) {
    options.*Field = true;
}
template <auto Field>
void StoreNumber(Options& options, const OptionValue& value) {
    Assign(options.*Field, value.number);
}
template <auto Field>
void StoreText(Options& options, const OptionValue& value) {
    options.*Field = std::string(value.text);
}
// The word's place in `accepted` picks one of `Choices`.
template <auto Field, auto... Choices>
void StoreChoice(Options& options, const OptionValue& value) {
    options.*Field = std::array{Choices...}[static_cast<std::size_t>(value.number)];
}
template <Command Instead>
void StoreCommand(Options& options, const OptionValue&) {
    options.command = Instead;
}
void StoreSubstitution(Options& options, const OptionValue& value) {
    options.substitute = true;
    options.multiSubstitute = value.number == 1;
}

using Store = void (*)(Options&, const OptionValue&);

constexpr ValueRule Switch(Store store) {
    return {ValueKind::Switch, {}, 0, 0, {}, store};
}
constexpr ValueRule CommandSwitch(Store store) {
    return {ValueKind::CommandSwitch, {}, 0, 0, {}, store};
}
constexpr ValueRule Number(std::string_view noun, long long min, long long max, Store store) {
    return {ValueKind::Number, noun, min, max, {}, store};
}
constexpr ValueRule Word(std::string_view noun, std::string_view words, Store store) {
    return {ValueKind::Word, noun, 0, 0, words, store};
}
constexpr ValueRule Letters(std::string_view noun, std::string_view letters, Store store) {
    return {ValueKind::Letters, noun, 0, 0, letters, store};
}
constexpr ValueRule Character(std::string_view noun, Store store) {
    return {ValueKind::Character, noun, 0, 0, {}, store};
}
constexpr ValueRule FileName(Store store) {
    return {ValueKind::FileName, {}, 0, 0, {}, store};
}
constexpr ValueRule Text(Store store) {
    return {ValueKind::Text, {}, 0, 0, {}, store};
}

}  // namespace

namespace {

constexpr OptionEntry Entries[] = {
    {OptionId::Length, 'l', "length", "LENGTH", ForSimple | ForPronounceable,
     Number("length", 1, MaxPasswordLength, StoreNumber<&Options::length>),
     "password length, 1 to {MaxPasswordLength} (default 8)"},
    {OptionId::Length, 'l', "length", "LENGTH", ForSite,
     Number("length", 1, MaxPasswordLength, StoreNumber<&Options::siteLength>),
     "site: password length within the rules' limits (default 20, brought\nwithin them)"},
    {OptionId::Bits, 0, "bits", "N", ForSimple | ForPronounceable | ForPassphrase | ForSite,
     Number("bits", 1, 1000000, StoreNumber<&Options::bits>),
     "simple, pronounceable, passphrase, site: instead of -l or -w, the smallest\n"
     "length (or number of words) whose entropy is at least N bits; it is named\n"
     "on standard error"},
    {OptionId::Classes, 'c', "classes", "CLASSES", ForSimple,
     Letters("classes", "aAd$", StoreText<&Options::classes>),
     "simple: any of a (lower case), A (upper case), d (digits), $ (special);\ndefault aAd$"},
    {OptionId::Exclude, 'x', "exclude", "CHARS", ForSimple | ForPattern | ForSite,
     Text(StoreText<&Options::exclusion>), "characters never to use"},
    {OptionId::Count, 'n', "count", "COUNT", ForEvery,
     Number("count", 0, MaxPasswordCount, StoreNumber<&Options::count>),
     "number of passwords, 0 to {MaxPasswordCount} (default 1)"},
    {OptionId::Output, 'o', "output", "FILE", ForEvery, FileName(StoreText<&Options::outputFile>),
     "write FILE instead (UTF-16LE with byte-order mark, CR LF, owner-only\naccess)"},
    {OptionId::Shuffle, 's', "shuffle", "", ForPattern, Switch(StoreTrue<&Options::shuffle>),
     "pattern: shuffle the positions of every password"},
    {OptionId::Explain, 0, "explain", "", ForPattern | ForSite, Switch(StoreTrue<&Options::explain>),
     "pattern: print the compiled pattern as JSON, with the entropy of every\n"
     "element (\"bits\", \"min_bits\"), and generate nothing; site: print the\n"
     "host matched, the rules, the length, the alphabet, each requirement, the\n"
     "exact number of passwords (a decimal string) and its bits as JSON"},
    {OptionId::Entropy, 0, "entropy", "", ForEvery, Switch(StoreTrue<&Options::entropy>),
     "print the entropy of one password of these settings, computed from the\n"
     "settings, as one line \"N.NN bits (exact)\" or \"N.NN bits (lower bound)\",\n"
     "and generate nothing"},
    {OptionId::Case, 0, "case", "MODE", ForPronounceable,
     Word("case", "lower|upper|mixed", StoreChoice<&Options::caseMode, kw::Lower, kw::Upper, kw::Mixed>),
     "pronounceable: lower, upper or mixed (default lower)"},
    {OptionId::Substitute, 0, "substitute", "METHOD", ForPronounceable,
     Word("substitution", "single|multi", StoreSubstitution),
     "pronounceable: look-alike substitution, single or multi; each line is then\n"
     "the word, \" = \" and its substituted form"},
    {OptionId::Words, 'w', "words", "WORDS", ForPassphrase,
     Number("words", MinPassphraseWords, MaxPassphraseWords, StoreNumber<&Options::words>),
     "passphrase: number of words, 1 to {MaxPassphraseWords} (default 6)"},
    {OptionId::List, 0, "list", "CODE|FILE", ForPassphrase, FileName(StoreText<&Options::list>),
     "passphrase: the word list, one of en (English, the default), de, pt, fr,\n"
     "it, es, cs, ja, zh, zh-Hant (see Word lists below), or FILE, a UTF-8 text\n"
     "file of one word a line; a value holding a / or naming a file is a file"},
    {OptionId::Separator, 0, "separator", "C", ForPassphrase,
     Character("the separator", StoreText<&Options::separator>),
     "passphrase: the character between the words (default a space; \"\"\nfor none)"},
    {OptionId::Case, 0, "case", "MODE", ForPassphrase,
     Word("case", "lower|title|upper",
          StoreChoice<&Options::wordCase, kw::PassphraseLower, kw::PassphraseTitle, kw::PassphraseUpper>),
     "passphrase: lower, title or upper (default lower)"},
    {OptionId::Digit, 0, "digit", "", ForPassphrase, Switch(StoreTrue<&Options::digit>),
     "passphrase: add one random digit at a random place"},
    {OptionId::Rules, 0, "rules", "RULES", ForSite, Text(StoreText<&Options::rules>),
     "site: these rules instead of a site's, e.g. \"minlength: 8; maxlength: 16;\n"
     "required: lower; required: digit; max-consecutive: 2\""},
    {OptionId::PageRules, 0, "page-rules", "RULES", ForSite, Text(StoreText<&Options::pageRules>),
     "site: rules as a web page's passwordrules attribute gives them, read\n"
     "as browsers read them: what they drop is dropped, with a warning"},
    {OptionId::Help, 'h', "help", "", ForEvery, CommandSwitch(StoreCommand<Command::Help>), ""},
    {OptionId::Version, 0, "version", "", 0, CommandSwitch(StoreCommand<Command::Version>), ""},
};

// The commands, in the order messages list them. A command may take one argument that is not an option.
struct CommandEntry {
    std::string_view name;
    Command command;
    unsigned bit;  // CommandSet
    // The argument that is not an option: its name ("PATTERN") and what messages call its value
    // ("pattern"); empty for none.
    std::string_view operand = {};
    std::string_view operandNoun = {};
    std::string Options::*operandField = nullptr;
    bool operandOptional = false;  // site: --rules stands in its place
};

constexpr CommandEntry Commands[] = {
    {"simple", Command::Simple, ForSimple},
    {"pattern", Command::Pattern, ForPattern, "PATTERN", "pattern", &Options::pattern},
    {"pronounceable", Command::Pronounceable, ForPronounceable},
    {"passphrase", Command::Passphrase, ForPassphrase},
    {"site", Command::Site, ForSite, "HOST-OR-URL", "host", &Options::site, true},
};

// Options that cannot be given together, in the order they are checked.
constexpr std::pair<OptionId, OptionId> Conflicts[] = {
    {OptionId::Explain, OptionId::Entropy},
    {OptionId::Bits, OptionId::Length},
    {OptionId::Bits, OptionId::Words},
    {OptionId::Rules, OptionId::PageRules},
};
constexpr std::string_view SiteRulesCredit =
    "Site rules: the password rules of 434 sites, from password-rules.json of\n"
    "apple/password-manager-resources, Copyright 2020 - 2026 Apple Inc., MIT licence.\n";

}  // namespace

constinit const std::span<const OptionEntry> OptionTable = Entries;

unsigned CommandBit(Command command) {
    for (const CommandEntry& entry : Commands)
        if (entry.command == command) return entry.bit;
    return 0;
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
        "                                [--list CODE|FILE] [-n COUNT] [-o FILE] [--entropy]\n"
        "  keywright-cli site HOST-OR-URL | --rules RULES | --page-rules RULES\n"
        "                                [-l LENGTH | --bits N] [-x CHARS]\n"
        "                                [-n COUNT] [-o FILE] [--entropy | --explain]\n"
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
        "per character; anything else stands for itself.\n"
        "\n"
        "Word lists (--list), each under its own licence:\n"
        "  en       the EFF large word list, (c) 2016 Electronic Frontier Foundation,\n"
        "           https://www.eff.org/dice, CC BY 3.0 US\n"
        "           (https://creativecommons.org/licenses/by/3.0/us/)\n"
        "  de       (c) 2021 Uli Fouquet, CC BY 3.0 (https://creativecommons.org/licenses/by/3.0/),\n"
        "           from the diceware package; the dice numbers left out\n"
        "  pt       (c) 2019 drebs, CC BY 3.0, from the diceware package\n"
        "  fr it es ja zh zh-Hant\n"
        "           the BIP-0039 lists, (c) 2013-2014 Pavol Rusnak, MIT licence (python-mnemonic)\n"
        "  cs       the BIP-0039 Czech list, (c) the authors of BIP-0039, MIT licence\n"
        "The MIT licence's text is in the program's README and copyright file. The lists' authors do\n"
        "not endorse Keywright.\n"
        "\n";
    return out + std::string(SiteRulesCredit);
}

namespace {

// A whole decimal number within [min, max]; no sign, blanks or other characters.
bool ParseNumber(std::string_view text, long long min, long long max, long long& value) {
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

// "a, b or c": the items with commas and `last` before the last one.
template <class Items>
std::string Listed(const Items& items, std::string_view last) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += i + 1 == items.size() ? " " + std::string(last) + " " : ", ";
        out += items[i];
    }
    return out;
}

std::vector<std::string_view> Words(std::string_view accepted) {
    std::vector<std::string_view> words;
    for (std::size_t from = 0;;) {
        const std::size_t bar = accepted.find('|', from);
        words.push_back(accepted.substr(from, bar - from));
        if (bar == std::string_view::npos) return words;
        from = bar + 1;
    }
}

std::string CommandList() {
    std::vector<std::string_view> names;
    for (const CommandEntry& entry : Commands) names.push_back(entry.name);
    return Listed(names, "or");
}

const CommandEntry* FindCommand(std::string_view name) {
    for (const CommandEntry& entry : Commands)
        if (entry.name == name) return &entry;
    return nullptr;
}

// Checks a value against its option's rule and fills in its number; the message when it fails.
std::optional<std::string> CheckValue(const ValueRule& rule, std::string_view spelling, OptionValue& value) {
    const std::string text(value.text);
    const std::string noun(rule.noun);
    switch (rule.kind) {
        case ValueKind::Number:
            if (ParseNumber(text, rule.min, rule.max, value.number)) return std::nullopt;
            return noun + " must be a whole number from " + std::to_string(rule.min) + " to " +
                   std::to_string(rule.max) + ", not '" + text + "'";
        case ValueKind::Word: {
            const std::vector<std::string_view> words = Words(rule.accepted);
            const auto found = std::find(words.begin(), words.end(), value.text);
            if (found != words.end()) {
                value.number = found - words.begin();
                return std::nullopt;
            }
            return noun + " must be " + Listed(words, "or") + ", not '" + text + "'";
        }
        case ValueKind::Letters: {
            if (!text.empty() && text.find_first_not_of(rule.accepted) == std::string::npos)
                return std::nullopt;
            std::vector<std::string> letters;
            for (const char c : rule.accepted) letters.emplace_back(1, c);
            return noun + " must be any of the letters " + Listed(letters, "and") + ", not '" + text + "'";
        }
        case ValueKind::Character:
            if (IsPassphraseSeparator(FromUtf8(text)) && ToUtf8(FromUtf8(text)) == text) return std::nullopt;
            return noun + " must be one character or none (\"\"), not '" + text + "'";
        case ValueKind::FileName:
            if (!text.empty()) return std::nullopt;
            return "option " + std::string(spelling) + " needs a file name";
        case ValueKind::Text:
        case ValueKind::Switch:
        case ValueKind::CommandSwitch:
            return std::nullopt;
    }
    return std::nullopt;
}

bool TakesValue(ValueKind kind) {
    return kind != ValueKind::Switch && kind != ValueKind::CommandSwitch;
}

// How a message names an option: its short form when it has one.
std::string MessageName(OptionId id, Command command) {
    for (const OptionEntry& entry : OptionTable)
        if (entry.id == id && (entry.commands & CommandBit(command)) != 0)
            return entry.shortName != 0 ? std::string{'-', entry.shortName}
                                        : "--" + std::string(entry.longName);
    return {};
}

}  // namespace

ParseResult ParseArguments(const std::vector<std::string>& args) {
    const auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
    if (args.empty()) return fail("no command given (" + CommandList() + "); see --help");

    Options options;
    const std::string& name = args[0];
    for (const OptionEntry& entry : OptionTable) {
        if (entry.value.kind == ValueKind::CommandSwitch && Spells(entry, name)) {
            entry.value.store(options, {});
            return {options, {}};
        }
    }
    const CommandEntry* command = FindCommand(name);
    if (!command) return fail("unknown command '" + name + "'; expected " + CommandList());
    options.command = command->command;

    bool haveOperand = false;
    bool optionsEnded = false;
    std::set<OptionId> given;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            if (command->operand.empty() || haveOperand) return fail("unexpected argument '" + arg + "'");
            options.*command->operandField = arg;
            haveOperand = true;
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
        const ValueRule& rule = entry->value;
        OptionValue value;
        if (!TakesValue(rule.kind)) {
            if (attached) return fail("option " + spelling + " takes no value");
        } else {
            if (!attached && i + 1 >= args.size()) return fail("option " + spelling + " needs a value");
            value.text = attached ? *attached : args[++i];
            if (auto problem = CheckValue(rule, spelling, value)) return fail(std::move(*problem));
        }
        rule.store(options, value);
        if (rule.kind == ValueKind::CommandSwitch) return {options, {}};
        given.insert(entry->id);
    }
    if (command->operandOptional) {
        const bool rules = options.rules || options.pageRules;
        const std::string option = options.pageRules ? "--page-rules" : "--rules";
        if (haveOperand && rules)
            return fail(name + ": give " + std::string(command->operand) + " or " + option + ", not both");
        if (!haveOperand && !rules)
            return fail(name + ": the " + std::string(command->operand) + " argument or --rules is missing");
        if (haveOperand && (options.*command->operandField).empty())
            return fail(name + ": the " + std::string(command->operandNoun) + " is empty");
    } else if (!command->operand.empty()) {
        if (!haveOperand)
            return fail(name + ": the " + std::string(command->operand) + " argument is missing");
        if ((options.*command->operandField).empty())
            return fail(name + ": the " + std::string(command->operandNoun) + " is empty");
    }
    for (const auto& [first, second] : Conflicts)
        if (given.contains(first) && given.contains(second))
            return fail(MessageName(first, options.command) + " and " + MessageName(second, options.command) +
                        " cannot be used together");
    return {options, {}};
}

}  // namespace kw::cli
