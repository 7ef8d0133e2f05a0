/*
 * Describes the command line in tables and derives both the parser and the help from them. Entries
 * ties each option's spelling to the commands it serves and to a value rule, whose store function
 * writes into Options; CommandRows holds a row for each command that makes passwords.
 * ParseArguments finds the command, looks options up for that command, checks each value before
 * storing it, and tests operands and conflicts after the last argument. UsageText and
 * CommandUsageText format the same rows, so a changed row alters parsing and help together.
 */
#include "cli/CliOptions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

#include "cli/CliRequest.h"
#include "support/Limits.h"
#include "support/StringHelpers.h"

namespace kw::cli {

namespace {

// The value rules of the table. A store puts a checked value into one field of Options.

template <class T>
void Assign(T& field, long long number) {
    // CheckValue has tested the number against the rule's range by now, so the cast loses nothing
    // as long as that range fits the field's type.
    field = static_cast<T>(number);
}
// Overload resolution prefers this one for optional fields, so an option that was not given, such
// as --bits, stays distinct from any number.
template <class T>
void Assign(std::optional<T>& field, long long number) {
    field = static_cast<T>(number);
}

// The field is a template argument, so every field gets a plain function of its own whose address
// fits the Store pointer. A lambda that captured the field would not convert to one.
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
    // An attached value lives for one turn of the parse loop, so the field gets a string of its
    // own.
    options.*Field = std::string(value.text);
}
// The word's place in `accepted` picks one of `Choices`.
template <auto Field, auto... Choices>
void StoreChoice(Options& options, const OptionValue& value) {
    // The index is not checked here, so a row must list as many Choices as its rule has words, in
    // the same order. "title" in "lower|title|upper" has place 1 and picks the second choice,
    // PassphraseTitle.
    options.*Field = std::array{Choices...}[static_cast<std::size_t>(value.number)];
}
template <Command Instead>
void StoreCommand(Options& options, const OptionValue&) {
    // This overwrites the command already stored: after "simple --help" the command is Help, and
    // ParseArguments keeps the original one in helpFor.
    options.command = Instead;
}
// Either word turns substitution on; place 1 in "single|multi" is multi.
void StoreSubstitution(Options& options, const OptionValue& value) {
    options.substitute = true;
    options.multiSubstitute = value.number == 1;
}

using Store = void (*)(Options&, const OptionValue&);

// These builders fill ValueRule by position (kind, noun, min, max, accepted, store) and leave
// empty what the kind does not use. CheckValue reads just the fields its kind needs, so a new kind
// needs a builder and a case there.
constexpr ValueRule Switch(Store store) {
    return {ValueKind::Switch, {}, 0, 0, {}, store};
}
constexpr ValueRule CommandSwitch(Store store) {
    return {ValueKind::CommandSwitch, {}, 0, 0, {}, store};
}
constexpr ValueRule Number(std::string_view noun, long long min, long long max, Store store) {
    return {ValueKind::Number, noun, min, max, {}, store};
}
// `words` is split at each '|', and a word's place in it becomes the number that the store
// function receives.
constexpr ValueRule Word(std::string_view noun, std::string_view words, Store store) {
    return {ValueKind::Word, noun, 0, 0, words, store};
}
// The text is stored as written: letters may come in any order and may repeat.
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

// An option that means different things to different commands has one row for each meaning. Their
// command bits must not overlap, because FindOption returns the first match: -l fills length for
// simple and siteLength for site. Such rows share an id, so one line in Conflicts covers them. The
// order of rows is the order in the help. --version has no command bit, so it is known only as the
// first argument.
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

// The notes are printed in two places: UsageText appends all three texts after the options, while
// CommandUsageText prints just the one its command's row refers to.
constexpr std::string_view PatternNotes =
    "Pattern language: a A d h H p b $ are one character of a class (lower, upper, digit, hex, HEX,\n"
    "punctuation, bracket, special); \\x is x itself; X[n] repeats X n times; {...} picks one item\n"
    "per character; anything else stands for itself.\n";
constexpr std::string_view WordListNotes =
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
    "not endorse Keywright.\n";
constexpr std::string_view SiteRulesCredit =
    "Site rules: the password rules of 434 sites, from password-rules.json of\n"
    "apple/password-manager-resources, Copyright 2020 - 2026 Apple Inc., MIT licence.\n";

// The site row alone sets operandOptional, which makes ParseArguments accept --rules or
// --page-rules in place of the host. A line break in a usage text starts a continuation line that
// UsageLines indents.
constexpr CommandEntry CommandRows[] = {
    {"simple",
     Command::Simple,
     ForSimple,
     "characters of the chosen classes",
     {},
     {},
     nullptr,
     false,
     "[-l LENGTH] [-c CLASSES] [-x CHARS] [-n COUNT] [-o FILE] [--entropy]",
     &SimpleRequestOf,
     {}},
    {"pattern", Command::Pattern, ForPattern, "passwords of a pattern", "PATTERN", "pattern",
     &Options::pattern, false, "[-s] [-x CHARS] [-n COUNT] [-o FILE] [--explain | --entropy]",
     &PatternRequestOf, PatternNotes},
    {"pronounceable",
     Command::Pronounceable,
     ForPronounceable,
     "pronounceable words",
     {},
     {},
     nullptr,
     false,
     "[-l LENGTH] [--case lower|upper|mixed] [--substitute single|multi]\n[-n COUNT] [-o FILE] [--entropy]",
     &PronounceableRequestOf,
     {}},
    {"passphrase",
     Command::Passphrase,
     ForPassphrase,
     "random words of a word list",
     {},
     {},
     nullptr,
     false,
     "[-w WORDS] [--separator C] [--case lower|title|upper] [--digit]\n[--list CODE|FILE] [-n COUNT] "
     "[-o FILE] [--entropy]",
     &PassphraseRequestOf,
     WordListNotes},
    {"site", Command::Site, ForSite, "passwords a web site accepts, by its rules", "HOST-OR-URL", "host",
     &Options::site, true,
     "| --rules RULES | --page-rules RULES\n[-l LENGTH | --bits N] [-x CHARS]\n[-n COUNT] [-o FILE] "
     "[--entropy | --explain]",
     &SiteRequestOf, SiteRulesCredit},
};

// A command of the enum without its row, or rows out of the enum's order, fail here. (Whether each row has
// its request builder is a test's: a function's address is no constant under the sanitizers.)
constexpr bool RowsFollowTheEnum() {
    // The counts must agree before the loop compares row i with enum value i; a missing last row
    // would otherwise go unnoticed.
    if (std::size(CommandRows) != PasswordCommandCount) return false;
    for (std::size_t i = 0; i < std::size(CommandRows); ++i)
        if (CommandRows[i].command != static_cast<Command>(i) || CommandRows[i].usage.empty() ||
            CommandRows[i].summary.empty())
            return false;
    return true;
}
// FindCommand indexes the rows by enum value, so a misplaced row would silently supply another
// command's bit, usage and request builder.
static_assert(RowsFollowTheEnum(), "every command that makes passwords needs its row in CommandRows");

// Options that cannot be given together, in the order they are checked.
constexpr std::pair<OptionId, OptionId> Conflicts[] = {
    {OptionId::Explain, OptionId::Entropy},
    {OptionId::Bits, OptionId::Length},
    {OptionId::Bits, OptionId::Words},
    {OptionId::Rules, OptionId::PageRules},
};

}  // namespace

// The span is set at compile time, so code that runs during static initialization elsewhere can
// already read the table.
constinit const std::span<const OptionEntry> OptionTable = Entries;

std::span<const CommandEntry> Commands() {
    return CommandRows;
}

const CommandEntry* FindCommand(Command command) {
    const auto index = static_cast<std::size_t>(command);
    // Help and Version have no row, so their values lie past the end and give null.
    return index < std::size(CommandRows) ? &CommandRows[index] : nullptr;
}

unsigned CommandBit(Command command) {
    const CommandEntry* entry = FindCommand(command);
    // A bit of 0 matches no row's mask, so FindOption finds nothing for Help or Version.
    return entry ? entry->bit : 0;
}

// Optimal string alignment distance: insertions, deletions, substitutions and adjacent transpositions.
std::string_view Nearest(std::string_view written, std::span<const std::string_view> candidates) {
    const auto distance = [](std::string_view a, std::string_view b) {
        // d[i][j] is the number of edits between the first i characters of a and the first j of b.
        // Row 0 and column 0 are pure insertions or deletions.
        std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
        for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
        for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
        for (std::size_t i = 1; i <= a.size(); ++i)
            for (std::size_t j = 1; j <= b.size(); ++j) {
                const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
                d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
                // Two swapped neighbours count as one edit instead of two substitutions, so
                // "--lenght" is 1 away from "--length".
                if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                    d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        return d[a.size()][b.size()];
    };
    std::string_view best;
    // Starting at 3 admits at most two edits.
    std::size_t bestDistance = 3;
    for (const std::string_view candidate : candidates) {
        const std::size_t edits = distance(written, candidate);
        // The second test keeps short names from matching almost anything: "site" allows one edit
        // (2 < 4) but not two (4 < 4 fails). On a tie the earlier candidate stays. If none
        // qualifies, the empty result tells Pointer to suggest nothing.
        if (edits < bestDistance && edits * 2 < candidate.size()) {
            best = candidate;
            bestDistance = edits;
        }
    }
    return best;
}

namespace {

// A short form must be exactly two characters, so "-l16" is not read as -l with a value. A bare
// "--" matches nothing.
bool Spells(const OptionEntry& entry, std::string_view spelling) {
    if (spelling.size() == 2 && spelling[0] == '-' && entry.shortName != 0)
        return spelling[1] == entry.shortName;
    return spelling.size() > 2 && spelling.substr(0, 2) == "--" && spelling.substr(2) == entry.longName;
}

std::string ExpandLimits(std::string_view text) {
    // The help texts carry these names instead of figures, so they follow the limits when those
    // change.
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
    // An option of another command is treated like an unknown one: --words under simple gives
    // null.
    for (const OptionEntry& entry : OptionTable)
        if ((entry.commands & CommandBit(command)) != 0 && Spells(entry, spelling)) return &entry;
    return nullptr;
}

namespace {

// "  keywright-cli site HOST-OR-URL | --rules RULES ...", continuation lines under the first.
// `aligned`: the usage of every command starts in one column, as in --help.
std::string UsageLines(const CommandEntry& command, std::string_view lead, bool aligned) {
    std::string head = std::string(lead) + std::string(command.name);
    if (!command.operand.empty()) (head += ' ') += command.operand;
    // Aligned texts start 16 columns after the lead, so the 13 letters of "pronounceable" are
    // followed by three blanks. Otherwise the text starts one blank after the head.
    const std::size_t Column = aligned ? lead.size() + 16 : head.size() + 1;
    // A head that fills the column or runs past it still gets one blank before its usage.
    head.resize(std::max(Column, head.size() + 1), ' ');
    std::string out = head;
    for (std::size_t from = 0;;) {
        const std::size_t end = command.usage.find('\n', from);
        out.append(
            command.usage.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
        // The line break is added before the test for the last line, so the result ends with one
        // in either case.
        out += '\n';
        if (end == std::string_view::npos) return out;
        out.append(Column, ' ');
        from = end + 1;
    }
}

// The options' lines of --help, "  -l, --length LENGTH  help", with the help text `helpOf` gives an entry
// (none: the entry is left out).
template <class HelpOf>
std::string OptionLines(HelpOf&& helpOf) {
    // Insisting on an owned string stops a callback from returning a view of text it built
    // locally, as the one in CommandUsageText does.
    static_assert(std::is_same_v<decltype(helpOf(OptionTable[0])), std::string>);
    const auto left = [](const OptionEntry& entry) {
        // Three blanks stand in for "-l," when there is no short form, so the long names line up.
        std::string text = entry.shortName != 0 ? std::string{'-', entry.shortName, ','} : std::string("   ");
        text += " --";
        text += entry.longName;
        if (!entry.argument.empty()) (text += ' ') += entry.argument;
        return text;
    };
    std::size_t column = 0;
    // Only rows that will be printed are measured; a long option of another command does not widen
    // this command's column.
    for (const OptionEntry& entry : OptionTable)
        if (!helpOf(entry).empty()) column = std::max(column, left(entry).size());
    column += 2;
    std::string out;
    for (const OptionEntry& entry : OptionTable) {
        const std::string help = ExpandLimits(helpOf(entry));
        if (help.empty()) continue;
        std::string first = left(entry);
        first.resize(column, ' ');
        out += "  " + first;
        for (std::size_t from = 0;;) {
            const std::size_t end = help.find('\n', from);
            out.append(help, from, end == std::string::npos ? std::string::npos : end - from);
            out += '\n';
            if (end == std::string::npos) break;
            // The extra 2 matches the two blanks in front of the option on its first line.
            out.append(2 + column, ' ');
            from = end + 1;
        }
    }
    return out;
}

}  // namespace

std::string UsageText() {
    std::string out = "Usage:\n";
    for (const CommandEntry& command : CommandRows) out += UsageLines(command, "  keywright-cli ", true);
    out +=
        "  keywright-cli --help | --version\n"
        "  keywright-cli COMMAND --help   the command's own usage and options\n"
        "\n"
        "Passwords are drawn from the kernel's CSPRNG and written one a line (UTF-8) to standard output.\n"
        "Every option has a long form: --length 16 and --length=16 are -l 16.\n"
        "\n";
    // The rows of --help and --version have empty texts and drop out here; the usage lines above
    // already show them.
    out += OptionLines([](const OptionEntry& entry) { return std::string(entry.help); });
    out += "\n";
    out += PatternNotes;
    out += "\n";
    out += WordListNotes;
    out += "\n";
    return out + std::string(SiteRulesCredit);
}

std::string CommandUsageText(Command command) {
    const CommandEntry* entry = FindCommand(command);
    // Without a row there is no usage of its own to print, so the full text serves.
    if (!entry) return UsageText();
    std::string out = UsageLines(*entry, "Usage: keywright-cli ", false);
    std::string summary(entry->summary);
    // toupper is undefined for negative values, hence the cast through unsigned char.
    // RowsFollowTheEnum guarantees a first letter.
    summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
    out += "\n" + summary + ".\n\nOptions:\n";
    out += OptionLines([entry](const OptionEntry& option) -> std::string {
        if ((option.commands & entry->bit) == 0) return {};
        // The row's own help is empty, which would leave the option out.
        if (option.id == OptionId::Help) return "print this text and exit";
        // "site: ..." and "simple, pronounceable, passphrase, site: ..." name their commands for the
        // whole list; here the command is known, and the rest is wrapped anew.
        std::string_view help = option.help;
        // The text before the first ": " counts as a list of commands only if it is made of
        // lower-case letters, commas and blanks and contains this command's name. For --explain
        // under pattern, "pattern: " is cut off and the rest wrapped; under site the same text
        // starts with another name and is returned whole, with its own line breaks.
        const std::size_t colon = help.find(": ");
        if (colon == std::string_view::npos ||
            help.substr(0, colon).find_first_not_of("abcdefghijklmnopqrstuvwxyz, ") !=
                std::string_view::npos ||
            help.substr(0, colon).find(entry->name) == std::string_view::npos)
            return std::string(help);
        help.remove_prefix(colon + 2);
        std::string wrapped;
        std::size_t lineStart = 0;
        for (std::size_t from = 0; from < help.size();) {
            const std::size_t end = std::min(help.find_first_of(" \n", from), help.size());
            const std::string_view word = help.substr(from, end - from);
            // Lines hold up to 72 characters: after 66, a word of 5 still fits (66 + 1 + 5 = 72)
            // and one of 6 moves to the next line. A longer word than that gets a line to itself.
            // Placeholders are measured by their names, since ExpandLimits runs on the result.
            if (!wrapped.empty() && wrapped.size() - lineStart + 1 + word.size() > 72) {
                wrapped += '\n';
                lineStart = wrapped.size();
            } else if (!wrapped.empty()) {
                wrapped += ' ';
            }
            wrapped += word;
            from = end + 1;
        }
        return wrapped;
    });
    if (!entry->notes.empty()) (out += "\n") += entry->notes;
    return out;
}

namespace {

// A whole decimal number within [min, max]; no sign, blanks or other characters.
bool ParseNumber(std::string_view text, long long min, long long max, long long& value) {
    // Twelve digits stay below 10^12, so v cannot overflow long long. Leading zeros count towards
    // the twelve: "0016" is 16. On failure `value` is left untouched.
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
        // Two items give "a or b" and a single one stands alone; no comma comes before the last.
        if (i > 0) out += i + 1 == items.size() ? " " + std::string(last) + " " : ", ";
        out += items[i];
    }
    return out;
}

std::vector<std::string_view> Words(std::string_view accepted) {
    std::vector<std::string_view> words;
    for (std::size_t from = 0;;) {
        const std::size_t bar = accepted.find('|', from);
        // For the last word bar is npos, and the huge count that results is cut by substr at the
        // end of the text.
        words.push_back(accepted.substr(from, bar - from));
        if (bar == std::string_view::npos) return words;
        from = bar + 1;
    }
}

std::vector<std::string_view> CommandNames() {
    std::vector<std::string_view> names;
    for (const CommandEntry& entry : CommandRows) names.push_back(entry.name);
    return names;
}

std::string CommandList() {
    return Listed(CommandNames(), "or");
}

const CommandEntry* FindCommand(std::string_view name) {
    for (const CommandEntry& entry : CommandRows)
        if (entry.name == name) return &entry;
    return nullptr;
}

// "; did you mean '--length'? See keywright-cli simple --help" when a real one is near what was written,
// else "; see ...".
std::string Pointer(std::string_view written, std::span<const std::string_view> candidates,
                    std::string_view help) {
    const std::string_view nearest = Nearest(written, candidates);
    const std::string see = "see keywright-cli " + std::string(help);
    if (nearest.empty()) return "; " + see;
    // The capital S replaces the first letter of `see`, because the question mark ends a sentence.
    return "; did you mean '" + std::string(nearest) + "'? S" + see.substr(1);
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
                // The place of the word, counted from 0, is what StoreChoice and StoreSubstitution
                // receive.
                value.number = found - words.begin();
                return std::nullopt;
            }
            return noun + " must be " + Listed(words, "or") + ", not '" + text + "'";
        }
        case ValueKind::Letters: {
            // The empty text needs its own test: find_first_not_of finds nothing in it and would
            // let it pass.
            if (!text.empty() && text.find_first_not_of(rule.accepted) == std::string::npos)
                return std::nullopt;
            std::vector<std::string> letters;
            for (const char c : rule.accepted) letters.emplace_back(1, c);
            return noun + " must be any of the letters " + Listed(letters, "and") + ", not '" + text + "'";
        }
        case ValueKind::Character:
            // The text must survive conversion to UTF-16 and back unchanged. Bytes that the
            // conversion altered are refused instead of being stored as some other character.
            if (IsPassphraseSeparator(FromUtf8(text)) && ToUtf8(FromUtf8(text)) == text) return std::nullopt;
            return noun + " must be one character or none (\"\"), not '" + text + "'";
        case ValueKind::FileName:
            if (!text.empty()) return std::nullopt;
            return "option " + std::string(spelling) + " needs a file name";
        // Free text passes even when empty, so -x "" is valid and excludes nothing.
        case ValueKind::Text:
        case ValueKind::Switch:
        case ValueKind::CommandSwitch:
            return std::nullopt;
    }
    // The switch has no default label, so a compiler can warn about a new ValueKind without a
    // case; this return serves values outside the enum.
    return std::nullopt;
}

bool TakesValue(ValueKind kind) {
    return kind != ValueKind::Switch && kind != ValueKind::CommandSwitch;
}

// How a message names an option: its short form when it has one.
std::string MessageName(OptionId id, Command command) {
    // The command matters because one id may have several rows. Length gives "-l", while Bits,
    // which has no short form, gives "--bits".
    for (const OptionEntry& entry : OptionTable)
        if (entry.id == id && (entry.commands & CommandBit(command)) != 0)
            return entry.shortName != 0 ? std::string{'-', entry.shortName}
                                        : "--" + std::string(entry.longName);
    return {};
}

}  // namespace

ParseResult ParseArguments(const std::vector<std::string>& args) {
    // A result holds either the options or a message, so a caller never gets half-read options
    // along with an error.
    const auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
    if (args.empty()) return fail("no command given (" + CommandList() + "); see --help");

    Options options;
    const std::string& name = args[0];
    // Before any command, the first argument may be --help, -h or --version. The rows' command
    // bits are ignored here, and so are any further arguments.
    for (const OptionEntry& entry : OptionTable) {
        if (entry.value.kind == ValueKind::CommandSwitch && Spells(entry, name)) {
            entry.value.store(options, {});
            return {options, {}};
        }
    }
    const CommandEntry* command = FindCommand(name);
    if (!command) {
        const std::vector<std::string_view> names = CommandNames();
        return fail("unknown command '" + name + "'; expected " + CommandList() +
                    Pointer(name, names, "--help"));
    }
    // This must be set before the loop, since FindOption and MessageName select rows by it.
    options.command = command->command;

    bool haveOperand = false;
    bool optionsEnded = false;
    // Ids are collected for the Conflicts check below. Repeating an option is no error: the later
    // value overwrites the earlier one.
    std::set<OptionId> given;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument and a lone "-" count as operands, and so does everything after "--".
        // That is how a pattern starting with a dash is given: pattern -- -ddd.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            if (command->operand.empty() || haveOperand) return fail("unexpected argument '" + arg + "'");
            // Commands without an operand have a null operandField, but the test above has already
            // returned for them.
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
        // Only long options are split, and at the first '=', so --rules=a=b gives the value "a=b".
        if (const std::size_t equals = arg.find('='); arg.starts_with("--") && equals != std::string::npos) {
            spelling = arg.substr(0, equals);
            attached = arg.substr(equals + 1);
        }
        const OptionEntry* entry = FindOption(spelling, options.command);
        if (!entry) {
            std::vector<std::string> spellings;
            for (const OptionEntry& option : OptionTable)
                if ((option.commands & command->bit) != 0)
                    spellings.push_back("--" + std::string(option.longName));
            // The views point into `spellings`, which must stay alive and unchanged until Pointer
            // has built the message.
            const std::vector<std::string_view> candidates(spellings.begin(), spellings.end());
            return fail("unknown option '" + spelling + "' for " + name +
                        Pointer(spelling, candidates, name + " --help"));
        }
        const ValueRule& rule = entry->value;
        OptionValue value;
        if (!TakesValue(rule.kind)) {
            // Even "--shuffle=" is refused, since an attached empty value is still a value.
            if (attached) return fail("option " + spelling + " takes no value");
        } else {
            if (!attached && i + 1 >= args.size()) return fail("option " + spelling + " needs a value");
            // The next argument is taken whatever it looks like: -x -l excludes the characters '-'
            // and 'l'. Advancing i keeps it from being read again as an option.
            value.text = attached ? *attached : args[++i];
            // Checking comes before storing; the store functions rely on a number within its range
            // or list.
            if (auto problem = CheckValue(rule, spelling, value)) return fail(std::move(*problem));
        }
        rule.store(options, value);
        // Returning at once skips the operand and conflict checks, so "pattern --help" works
        // without a pattern. Mistakes before the switch have already been reported.
        if (rule.kind == ValueKind::CommandSwitch) {
            options.helpFor = command->command;
            return {options, {}};
        }
        given.insert(entry->id);
    }
    if (command->operandOptional) {
        // These are tested for presence, not content, so an empty --rules "" still counts as
        // given.
        const bool rules = options.rules || options.pageRules;
        const std::string option = options.pageRules ? "--page-rules" : "--rules";
        if (haveOperand && rules)
            return fail(name + ": give " + std::string(command->operand) + " or " + option + ", not both");
        if (!haveOperand && !rules)
            return fail(name + ": the " + std::string(command->operand) + " argument or --rules is missing");
        // haveOperand separates an empty host from a missing one, so each gets its own message.
        if (haveOperand && (options.*command->operandField).empty())
            return fail(name + ": the " + std::string(command->operandNoun) + " is empty");
    } else if (!command->operand.empty()) {
        if (!haveOperand)
            return fail(name + ": the " + std::string(command->operand) + " argument is missing");
        if ((options.*command->operandField).empty())
            return fail(name + ": the " + std::string(command->operandNoun) + " is empty");
    }
    // The first matching pair is reported, named in the table's order: --bits 80 -l 12 gives
    // "--bits and -l cannot be used together", whichever came first.
    for (const auto& [first, second] : Conflicts)
        if (given.contains(first) && given.contains(second))
            return fail(MessageName(first, options.command) + " and " + MessageName(second, options.command) +
                        " cannot be used together");
    return {options, {}};
}

}  // namespace kw::cli
