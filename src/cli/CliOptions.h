#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/MethodRequest.h"
#include "support/PassphraseOptions.h"
#include "support/PronounceableCase.h"

namespace kw {
class WordList;
}

namespace kw::cli {

// The commands that make passwords come first, in the order of the command registry (Commands());
// Help and Version stand in place of a command.
enum class Command { Simple, Pattern, Pronounceable, Passphrase, Site, Help, Version };
inline constexpr std::size_t PasswordCommandCount = static_cast<std::size_t>(Command::Help);

// What the command line asks for. A new option is a field here, its OptionId and one row of OptionTable;
// the manual page and the shell completions then name it too (a test checks them against the table).
struct Options {
    Command command = Command::Help;
    int length = 8;
    std::string classes = "aAd$";
    std::string exclusion;
    unsigned count = 1;
    std::string outputFile;  // empty: standard output
    std::string pattern;
    bool shuffle = false;
    bool explain = false;
    bool entropy = false;  // print the entropy of one password and generate nothing
    kw::PronounceableCase caseMode = kw::Lower;
    bool substitute = false;
    bool multiSubstitute = false;
    int words = 6;
    std::string separator = " ";  // UTF-8, one character or none
    kw::PassphraseCase wordCase = kw::PassphraseLower;
    bool digit = false;
    // --list: a built-in list's code (support/PassphraseLists.h) or the name of the user's own list.
    std::string list = "en";
    // --bits: the length (or word count) is the smallest whose entropy reaches this many bits.
    std::optional<int> bits;
    std::string site;                  // site: the host name or address
    std::optional<std::string> rules;  // site: --rules, in place of a host
    // site: --page-rules, in place of a host: rules as a page's passwordrules attribute gives them
    std::optional<std::string> pageRules;
    std::optional<int> siteLength;   // site: -l; none for the preferred length within the rules' limits
    std::optional<Command> helpFor;  // COMMAND --help: that command's own usage and options

    bool operator==(const Options&) const = default;
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // one line naming the problem when options is empty
};

ParseResult ParseArguments(const std::vector<std::string>& args);

// --help: the usage lines, then one entry of OptionTable each.
std::string UsageText();
// COMMAND --help: the command's usage line, what it makes, its options and its notes.
std::string CommandUsageText(Command command);

// The commands an option belongs to, as a set of bits.
enum CommandSet : unsigned {
    ForSimple = 1u << 0,
    ForPattern = 1u << 1,
    ForPronounceable = 1u << 2,
    ForPassphrase = 1u << 3,
    ForSite = 1u << 4,
    ForEvery = ForSimple | ForPattern | ForPronounceable | ForPassphrase | ForSite,
};
unsigned CommandBit(Command command);  // 0 for Help and Version

enum class OptionId {
    Length,
    Bits,
    Classes,
    Exclude,
    Count,
    Output,
    Shuffle,
    Explain,
    Entropy,
    Case,
    Substitute,
    Words,
    Separator,
    Digit,
    List,
    Rules,
    PageRules,
    Help,
    Version,
};

// How the parser reads an option's value.
enum class ValueKind {
    Switch,         // no value
    CommandSwitch,  // no value; stands for a command of its own (--help): what follows is not read
    Number,         // a whole decimal number from `min` to `max`
    Word,           // one of the words of `accepted`, "|" between them
    Letters,        // one or more of the letters of `accepted`
    Character,      // one character or none
    FileName,       // any text but the empty one
    Text,           // any text, the empty one too
};

// A value that passed its check, as the parser hands it to the option's store.
struct OptionValue {
    std::string_view text;  // as written
    long long number = 0;   // a Number's value; the place of a Word in `accepted`
};

// How one option's value is checked and where it goes.
struct ValueRule {
    ValueKind kind = ValueKind::Switch;
    std::string_view noun;  // names the value in messages: "length must be a whole number ..."
    long long min = 0;
    long long max = 0;
    std::string_view accepted;
    void (*store)(Options&, const OptionValue&) = nullptr;
};

// One option of keywright-cli. The parser and --help read this table; the manual page and the shell
// completions in resources/desktop are checked against it by a test.
struct OptionEntry {
    OptionId id;
    char shortName;             // -l; 0 for none
    std::string_view longName;  // --length, without the dashes
    std::string_view argument;  // the value's name; empty for a switch
    unsigned commands;          // CommandSet; 0: only in place of a command (--version)
    ValueRule value;
    // The lines --help shows for it, "\n" between them; empty when the usage lines show it. The words
    // {MaxPasswordLength}, {MaxPasswordCount} and {MaxPassphraseWords} stand for those limits.
    std::string_view help;
};

extern const std::span<const OptionEntry> OptionTable;

// The entry that `spelling` ("-l" or "--length") names for the command, or null. --case has one entry
// for each of its two commands.
const OptionEntry* FindOption(std::string_view spelling, Command command);

// One command that makes passwords: everything the parser, --help, COMMAND --help and the request need.
// A new command is one row of Commands() and its options' rows; the manual page and the shell completions
// are checked against both by a test, and a command of the enum without its row fails the build.
struct CommandEntry {
    std::string_view name;
    Command command;
    unsigned bit;  // CommandSet
    // What it makes, as the completions and COMMAND --help say it.
    std::string_view summary;
    // The argument that is not an option: its name ("PATTERN") and what messages call its value
    // ("pattern"); empty for none.
    std::string_view operand;
    std::string_view operandNoun;
    std::string Options::*operandField;
    bool operandOptional;  // site: --rules stands in its place
    // The usage line after "keywright-cli NAME OPERAND", "\n" before each continuation.
    std::string_view usage;
    // The request the options describe.
    MethodRequest (*request)(const Options&, const std::shared_ptr<const WordList>&);
    // What COMMAND --help prints after the options (the pattern language, the lists' credits), or empty.
    std::string_view notes;
};

// Every command that makes passwords, in the order of the enum and of the messages that list them.
std::span<const CommandEntry> Commands();
const CommandEntry* FindCommand(Command command);

// The name among `candidates` that `written` most likely misspells, or empty: at most two edits away
// (a transposition is one) and fewer than half of its characters.
std::string_view Nearest(std::string_view written, std::span<const std::string_view> candidates);

}  // namespace kw::cli
