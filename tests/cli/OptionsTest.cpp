// The option table: the parser and --help read it; the manual page and the three shell completions are
// written by hand and checked against it here.
#include <gtest/gtest.h>

#include <cctype>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "support/Limits.h"

namespace kw::cli {
namespace {

using Args = std::vector<std::string>;

// Each case changes a default Options, and the whole object is compared, so a spelling that also
// disturbs a field the case does not mention fails too.
TEST(Options, LongShortAndEqualsFormsParseAlike) {
    struct Case {
        std::vector<Args> spellings;  // every one gives `expected`
        std::function<void(Options&)> expected;
    };
    // Some cases hold rules of their own: after -- the word -l is the pattern, multi sets both
    // substitution flags, an empty separator is accepted as a value, and both maxima are still
    // allowed. Help after a command ends the parsing, so the unknown option behind it raises no
    // error.
    const Case cases[] = {
        {{{"simple", "-l", "16"}, {"simple", "--length", "16"}, {"simple", "--length=16"}},
         [](Options& o) {
             o.command = Command::Simple;
             o.length = 16;
         }},
        {{{"simple", "-c", "ad", "-x", "0O", "-n", "5", "-o", "f.txt"},
          {"simple", "--classes", "ad", "--exclude", "0O", "--count", "5", "--output", "f.txt"},
          {"simple", "--classes=ad", "--exclude=0O", "--count=5", "--output=f.txt"}},
         [](Options& o) {
             o.command = Command::Simple;
             o.classes = "ad";
             o.exclusion = "0O";
             o.count = 5;
             o.outputFile = "f.txt";
         }},
        // Only the first = ends the name; what follows it is the value, an empty one too.
        {{{"simple", "--exclude==a=b"}, {"simple", "-x", "=a=b"}},
         [](Options& o) {
             o.command = Command::Simple;
             o.exclusion = "=a=b";
         }},
        {{{"pattern", "a", "-s"}, {"pattern", "--shuffle", "a"}},
         [](Options& o) {
             o.command = Command::Pattern;
             o.pattern = "a";
             o.shuffle = true;
         }},
        {{{"pattern", "--", "-l"}},
         [](Options& o) {
             o.command = Command::Pattern;
             o.pattern = "-l";
         }},
        {{{"pronounceable", "--case", "mixed", "--substitute", "multi", "--bits", "60"},
          {"pronounceable", "--case=mixed", "--substitute=multi", "--bits=60"}},
         [](Options& o) {
             o.command = Command::Pronounceable;
             o.caseMode = kw::Mixed;
             o.substitute = o.multiSubstitute = true;
             o.bits = 60;
         }},
        {{{"passphrase", "-w", "4", "--separator", "", "--case", "title", "--digit"},
          {"passphrase", "--words=4", "--separator=", "--case=title", "--digit"}},
         [](Options& o) {
             o.command = Command::Passphrase;
             o.words = 4;
             o.separator = "";
             o.wordCase = kw::PassphraseTitle;
             o.digit = true;
         }},
        {{{"simple", "-l", std::to_string(MaxPasswordLength), "-n", std::to_string(MaxPasswordCount)}},
         [](Options& o) {
             o.command = Command::Simple;
             o.length = MaxPasswordLength;
             o.count = static_cast<unsigned>(MaxPasswordCount);
         }},
        {{{"--help"}, {"-h"}}, [](Options& o) { o.command = Command::Help; }},
        // After a command: that command's own help.
        {{{"passphrase", "--help"}, {"passphrase", "-h"}, {"passphrase", "-h", "--no-such-option"}},
         [](Options& o) {
             o.command = Command::Help;
             o.helpFor = Command::Passphrase;
         }},
        {{{"--version"}}, [](Options& o) { o.command = Command::Version; }},
    };
    for (const Case& c : cases) {
        Options expected;
        c.expected(expected);
        for (const Args& args : c.spellings) {
            std::string shown;
            // The arguments are joined for the trace, so a failure shows which spelling caused it.
            for (const auto& a : args) shown += " " + a;
            SCOPED_TRACE(shown);
            const ParseResult parsed = ParseArguments(args);
            // Stops here on a failed parse, since the next line dereferences the options.
            ASSERT_TRUE(parsed.options) << parsed.error;
            EXPECT_TRUE(*parsed.options == expected);
            EXPECT_EQ(parsed.error, "");
        }
    }
}

TEST(Options, ErrorsNameTheOptionAsWritten) {
    // Each message is the start of the expected error or the whole of it. An unknown option is
    // named without its =value, while a clash is told in fixed names: --words with --bits still
    // reads "--bits and -w". The 1LL makes the sum one past the maximum count in 64 bits, where a
    // narrower type could overflow.
    const std::pair<Args, std::string> cases[] = {
        {{"simple", "--lenght", "3"}, "unknown option '--lenght' for simple"},
        {{"simple", "--lenght=3"}, "unknown option '--lenght' for simple"},
        {{"simple", "-l=3"}, "unknown option '-l=3' for simple"},  // a short option takes no =
        {{"simple", "--shuffle"}, "unknown option '--shuffle' for simple"},
        {{"pattern", "a", "--length=3"}, "unknown option '--length' for pattern"},
        {{"passphrase", "--substitute", "single"}, "unknown option '--substitute' for passphrase"},
        {{"simple", "--version"}, "unknown option '--version' for simple"},
        {{"simple", "--length"}, "option --length needs a value"},
        {{"simple", "-n"}, "option -n needs a value"},
        {{"simple", "--output="}, "option --output needs a file name"},
        {{"simple", "-o", ""}, "option -o needs a file name"},
        {{"simple", "--entropy=yes"}, "option --entropy takes no value"},
        {{"pattern", "a", "--shuffle="}, "option --shuffle takes no value"},
        {{"simple", "--length=0"},
         "length must be a whole number from 1 to " + std::to_string(MaxPasswordLength) + ", not '0'"},
        {{"simple", "--length", std::to_string(MaxPasswordLength + 1)}, "length must be a whole number"},
        {{"simple", "--count=" + std::to_string(MaxPasswordCount + 1LL)},
         "count must be a whole number from 0 to " + std::to_string(MaxPasswordCount) + ", not '" +
             std::to_string(MaxPasswordCount + 1LL) + "'"},
        {{"passphrase", "--words=21"}, "words must be a whole number from 1 to 20, not '21'"},
        {{"passphrase", "--case=mixed"}, "case must be lower, title or upper, not 'mixed'"},
        {{"pronounceable", "--case=title"}, "case must be lower, upper or mixed, not 'title'"},
        {{"passphrase", "--bits=50", "--words", "3"}, "--bits and -w cannot be used together"},
        {{"simple", "--length=9", "--bits", "50"}, "--bits and -l cannot be used together"},
        {{"pattern", "--entropy", "a", "--explain"}, "--explain and --entropy cannot be used together"},
        // The messages the rules of the table write, each kind of value once, whole.
        {{}, "no command given (simple, pattern, pronounceable, passphrase or site); see --help"},
        {{"Simple"}, "unknown command 'Simple'; expected simple, pattern, pronounceable, passphrase or site"},
        {{"simple", "-c", "aAx"}, "classes must be any of the letters a, A, d and $, not 'aAx'"},
        {{"simple", "--classes="}, "classes must be any of the letters a, A, d and $, not ''"},
        {{"pronounceable", "--substitute=all"}, "substitution must be single or multi, not 'all'"},
        {{"passphrase", "--separator", "ab"}, "the separator must be one character or none (\"\"), not 'ab'"},
        {{"simple", "--bits", "1000001"}, "bits must be a whole number from 1 to 1000000, not '1000001'"},
        {{"passphrase", "-w", "0"}, "words must be a whole number from 1 to 20, not '0'"},
        {{"pattern"}, "pattern: the PATTERN argument is missing"},
        {{"pattern", ""}, "pattern: the pattern is empty"},
        {{"pattern", "a", "b"}, "unexpected argument 'b'"},
        {{"simple", "--", "a"}, "unexpected argument 'a'"},
        // The first fault on the line wins; the checks of the whole line come last.
        {{"simple", "-l", "0", "-q"}, "length must be"},
        {{"simple", "-q", "-l", "0"}, "unknown option '-q'"},
        {{"pattern", "--explain", "--entropy"}, "pattern: the PATTERN argument is missing"},
        {{"simple", "-l", "9", "--bits", "50", "-n", "x"}, "count must be"},
    };
    for (const auto& [args, message] : cases) {
        const ParseResult parsed = ParseArguments(args);
        EXPECT_FALSE(parsed.options) << message;
        // Only as many characters as the case gives are compared, so "count must be" accepts any
        // ending. A case that spells out the full message does not notice text added after it.
        EXPECT_EQ(parsed.error.substr(0, message.size()), message);
    }
}

// A row's rule fits what --help, the manual page and the completions say of it.
TEST(Options, EachRowReadsAValueExactlyWhenItNamesOne) {
    // Checks the table itself, without parsing: a row names an argument exactly when its kind is
    // not one of the two switches, and each row needs a store function.
    for (const OptionEntry& entry : OptionTable) {
        SCOPED_TRACE(entry.longName);
        const bool isSwitch =
            entry.value.kind == ValueKind::Switch || entry.value.kind == ValueKind::CommandSwitch;
        EXPECT_EQ(entry.argument.empty(), isSwitch);
        EXPECT_NE(entry.value.store, nullptr);
        // A word or a set of letters is checked against the accepted values, so an empty list
        // would leave nothing that could be given.
        if (entry.value.kind == ValueKind::Word || entry.value.kind == ValueKind::Letters) {
            EXPECT_FALSE(entry.value.accepted.empty());
        }
        if (entry.value.kind == ValueKind::Number) {
            // Equal limits are allowed; a minimum above the maximum would refuse every number.
            EXPECT_LE(entry.value.min, entry.value.max);
        }
        // Only a switch that stands for a command may stand in its place.
        if (entry.commands == 0) {
            // The commands field is a bit mask, and 0 means the option belongs to no command.
            EXPECT_EQ(entry.value.kind, ValueKind::CommandSwitch);
        }
    }
}

TEST(Options, HelpShowsEveryOptionWithItsLimits) {
    const std::string usage = UsageText();
    for (const OptionEntry& entry : OptionTable) {
        // A row without help text is not looked for in the usage.
        if (entry.help.empty()) continue;
        // Rebuilds the left column as --help lays it out: a short name with its comma, or three
        // spaces to keep the long names in line. With short name l and argument LENGTH this gives
        // "-l, --length LENGTH".
        std::string left = entry.shortName ? std::string{'-', entry.shortName, ','} : std::string("   ");
        left += " --" + std::string(entry.longName);
        if (!entry.argument.empty()) left += " " + std::string(entry.argument);
        // The line feed and two spaces before it, and the two spaces after it, make the match a
        // whole entry, so --case could not be found inside a longer option name.
        EXPECT_NE(usage.find("\n  " + left + "  "), std::string::npos) << left;
    }
    // Any "{Max" left in the text would be a placeholder that was not replaced by its number.
    EXPECT_EQ(usage.find("{Max"), std::string::npos);
    // The space after the number matters: without it a limit of 100 would also be found in "1 to
    // 1000".
    EXPECT_NE(usage.find("1 to " + std::to_string(MaxPasswordLength) + " "), std::string::npos);
    EXPECT_NE(usage.find("0 to " + std::to_string(MaxPasswordCount) + " "), std::string::npos);
    for (const OptionEntry& entry : OptionTable) {
        // An option needs at least one name by which it can be given.
        EXPECT_TRUE(entry.shortName != 0 || !entry.longName.empty());
        // A long option's value may follow an =, so no argument name may hold one.
        EXPECT_EQ(entry.argument.find('='), std::string_view::npos);
    }
}

// ---- The hand-written files against the table

// The command registry, as the hand-written files name it.
const std::vector<std::string> CommandNames = [] {
    // Filled before main runs, in the order of the registry. CommandIds is built by the same walk,
    // so one index gives the name and the id of the same command; the tests below rely on that.
    std::vector<std::string> names;
    for (const CommandEntry& entry : Commands()) names.emplace_back(entry.name);
    return names;
}();
const std::vector<Command> CommandIds = [] {
    std::vector<Command> ids;
    for (const CommandEntry& entry : Commands()) ids.push_back(entry.command);
    return ids;
}();

std::string ReadFile(const std::string& name) {
    // Opened as binary so that the bytes arrive unchanged on every platform. A file that cannot be
    // opened fails the test here and gives empty text.
    std::ifstream in(std::string(KW_DESKTOP_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The forms in which an option can be listed, with their dashes: short name l and long name length
// give -l and --length.
std::set<std::string> Spellings(const OptionEntry& entry) {
    std::set<std::string> out{"--" + std::string(entry.longName)};
    if (entry.shortName != 0) out.insert(std::string{'-', entry.shortName});
    return out;
}

// Every spelling of the options of one command.
std::set<std::string> ExpectedFor(Command command) {
    // An option shared by several commands has several bits set and so appears in the set of each;
    // one whose mask is 0 appears in none.
    std::set<std::string> out;
    for (const OptionEntry& entry : OptionTable)
        if (entry.commands & CommandBit(command)) out.merge(Spellings(entry));
    return out;
}

// Fails naming each option that one file lists for a command and the table does not, and the reverse.
void ExpectSame(const std::string& file, const std::string& command, const std::set<std::string>& expected,
                const std::set<std::string>& listed) {
    // Two passes instead of one comparison of the sets, so that each missing and each surplus
    // option gets a message of its own.
    for (const std::string& s : expected)
        EXPECT_TRUE(listed.count(s)) << file << " lacks " << s << " for " << command;
    for (const std::string& s : listed)
        EXPECT_TRUE(expected.count(s))
            << file << " lists " << s << " for " << command << ", the table does not";
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A last line without a line feed still counts, and empty lines are kept.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The usage lines at the top of --help are written out; each option they show belongs to its command.
TEST(Options, UsageLinesShowOnlyOptionsOfTheirCommand) {
    const std::string usage = UsageText();
    // An option must stand at the start of the line or after a space, a [ or a |, so the hyphen in
    // keywright-cli is not taken for one. Group 2 is the option without the character before it.
    const std::regex spelling(R"((^|[\s\[|])(--?[a-z][a-z-]*))");
    // Kept from line to line, because the usage of one command may run over several lines and only
    // the first names it.
    std::string command;
    std::size_t checked = 0;
    // Only the text before the first empty line is read; the option descriptions come after it.
    for (const std::string& line : Lines(usage.substr(0, usage.find("\n\n")))) {
        for (std::size_t c = 0; c < CommandNames.size(); ++c)
            if (line.find("keywright-cli " + std::string(CommandNames[c]) + " ") != std::string::npos)
                command = CommandNames[c];
        // From this line on the usage belongs to no command; without the break its options would
        // be checked against the last command named.
        if (line.find("keywright-cli --help") != std::string::npos) break;
        if (command.empty()) continue;
        // The name was taken from CommandNames, so the search always finds it, and the index then
        // picks the matching id.
        const std::size_t c = static_cast<std::size_t>(
            std::find(CommandNames.begin(), CommandNames.end(), command) - CommandNames.begin());
        const std::set<std::string> expected = ExpectedFor(CommandIds[c]);
        for (auto it = std::sregex_iterator(line.begin(), line.end(), spelling); it != std::sregex_iterator();
             ++it, ++checked)
            EXPECT_TRUE(expected.count((*it)[2].str()))
                << "usage of " << command << " shows " << (*it)[2].str();
    }
    // If the wording changed so that the pattern matched nothing, the loop would pass without
    // checking an option; this makes that a failure.
    EXPECT_GT(checked, 0u);
}

TEST(Options, ManualPageListsEachOptionOfTheTable) {
    const std::vector<std::string> lines = Lines(ReadFile("keywright-cli.1"));
    // The tag lines of the OPTIONS section, as words: ".BI "\-l, \-\-length " LENGTH" is -l --length LENGTH.
    std::set<std::vector<std::string>> tags;
    bool inOptions = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Each section heading sets the flag anew, so the tags of any other section are left out.
        if (lines[i].rfind(".SH", 0) == 0) inOptions = lines[i] == ".SH OPTIONS";
        // In the manual page .TP stands alone and the tag is the line after it, so a .TP on the
        // last line has no tag to read.
        if (!inOptions || lines[i] != ".TP" || i + 1 >= lines.size()) continue;
        // Cuts off the macro, such as .BI, with the space behind it. In a line without a space,
        // find gives npos, and npos + 1 wraps to 0, which keeps the whole line.
        std::string tag = lines[i + 1].substr(lines[i + 1].find(' ') + 1);
        std::string plain;
        // Backslashes and quotes are dropped and a comma becomes a space, so splitting at white
        // space leaves just the names and the argument.
        for (const char c : tag)
            if (c != '\\' && c != '"') plain += c == ',' ? ' ' : c;
        std::istringstream words(plain);
        std::vector<std::string> tokens;
        for (std::string w; words >> w;) tokens.push_back(w);
        tags.insert(tokens);
    }
    // Whole entries are compared, in order: a wrong argument name or a long name placed before the
    // short one counts as a difference, not only a missing option.
    std::set<std::vector<std::string>> expected;
    for (const OptionEntry& entry : OptionTable) {
        std::vector<std::string> tokens;
        if (entry.shortName != 0) tokens.push_back(std::string{'-', entry.shortName});
        tokens.push_back("--" + std::string(entry.longName));
        if (!entry.argument.empty()) tokens.emplace_back(entry.argument);
        expected.insert(tokens);
    }
    const auto join = [](const std::vector<std::string>& tokens) {
        std::string out;
        for (const auto& t : tokens) out += (out.empty() ? "" : " ") + t;
        return out;
    };
    for (const auto& e : expected) EXPECT_TRUE(tags.count(e)) << "keywright-cli.1 lacks " << join(e);
    for (const auto& t : tags) EXPECT_TRUE(expected.count(t)) << "keywright-cli.1 lists " << join(t);
    // The limits as the program has them.
    const std::string text = ReadFile("keywright-cli.1");
    // The phrase must stand on one line of the manual page, with a space after the number; a line
    // break within it would not be matched.
    EXPECT_NE(text.find("1 to " + std::to_string(MaxPasswordLength) + " "), std::string::npos);
    EXPECT_NE(text.find("0 to " + std::to_string(MaxPasswordCount) + " "), std::string::npos);
}

TEST(Options, BashCompletionListsEachCommandsOptions) {
    const std::string file = "completions/keywright-cli.bash";
    const std::string text = ReadFile(file);
    // "        simple) options='-l --length ...' ;;"
    const std::regex listLine(R"(^\s*(\w+)\) options='([^']*)')");
    // "        -l | --length | -n)": the options after which a value is completed.
    const std::regex valueLine(R"(^\s*(-[-a-z| ]*)\)\s*$)");
    std::map<std::string, std::set<std::string>> listed;
    std::set<std::string> takingValues;
    for (const std::string& line : Lines(text)) {
        std::smatch m;
        if (std::regex_search(line, m, listLine)) {
            std::istringstream words(m[2].str());
            for (std::string w; words >> w;) listed[m[1].str()].insert(w);
        } else if (std::regex_search(line, m, valueLine)) {
            std::istringstream words(m[1].str());
            for (std::string w; words >> w;)
                if (w != "|") takingValues.insert(w);
        }
    }
    // For a command the file does not mention, listed[] creates an empty set, and ExpectSame then
    // reports each of its options as lacking.
    for (std::size_t c = 0; c < CommandNames.size(); ++c)
        ExpectSame(file, CommandNames[c], ExpectedFor(CommandIds[c]), listed[CommandNames[c]]);
    // The options that take a value, whatever their command: the script must offer a value after
    // these and after no others.
    std::set<std::string> withValue;
    for (const OptionEntry& entry : OptionTable)
        if (!entry.argument.empty()) withValue.merge(Spellings(entry));
    ExpectSame(file, "a value", withValue, takingValues);
}

// zsh: the spellings in one _arguments block ({-l,--length=}, '--case=[...', '(-l --length)').
std::set<std::string> ZshSpellings(const std::string& block) {
    // The character after a spelling is only looked at, not consumed. In {-l,--length=} the comma
    // ends -l and must still be there to introduce --length; consumed, it would hide the second
    // name.
    static const std::regex spelling(R"((^|[\s'{(,])(--?[a-z][a-z-]*)=?(?=[\[,}'\s)]))");
    std::set<std::string> out;
    for (auto it = std::sregex_iterator(block.begin(), block.end(), spelling); it != std::sregex_iterator();
         ++it)
        out.insert((*it)[2].str());
    return out;
}

TEST(Options, ZshCompletionListsEachCommandsOptions) {
    const std::string file = "completions/_keywright-cli";
    const std::string text = ReadFile(file);
    const std::size_t commonStart = text.find("common=(");
    // If the start was not found, the search begins at npos and finds nothing either, so the one
    // assertion below covers both.
    const std::size_t commonEnd = text.find("\n)", commonStart);
    ASSERT_NE(commonEnd, std::string::npos);
    const std::set<std::string> common = ZshSpellings(text.substr(commonStart, commonEnd - commonStart));
    const std::size_t cases = text.find("case $command in");
    ASSERT_NE(cases, std::string::npos);
    for (std::size_t c = 0; c < CommandNames.size(); ++c) {
        // The search starts at the case statement, so an earlier line that looks like a command's
        // label is not taken for its block.
        const std::size_t start = text.find("\n  " + std::string(CommandNames[c]) + ")", cases);
        ASSERT_NE(start, std::string::npos) << CommandNames[c];
        const std::size_t end = text.find(";;", start);
        std::set<std::string> listed = ZshSpellings(text.substr(start, end - start));
        // merge moves the elements out of its source, so it is given a copy; otherwise the common
        // options would be gone after the first command.
        listed.merge(std::set<std::string>(common));
        ExpectSame(file, CommandNames[c], ExpectedFor(CommandIds[c]), listed);
    }
}

TEST(Options, FishCompletionListsEachCommandsOptions) {
    const std::string file = "completions/keywright-cli.fish";
    std::map<std::string, std::set<std::string>> listed;
    // The pattern itself contains a parenthesis followed by a quote, which would end a plain raw
    // string, hence the re delimiter.
    const std::regex seen(R"re(-n "__fish_seen_subcommand_from ([^"]*)")re");
    const std::regex shortName(R"( -s (\S+))");
    const std::regex longName(R"( -l (\S+))");
    for (const std::string& line : Lines(ReadFile(file))) {
        // Lines with the negated condition apply before a command has been typed and say nothing
        // about one command's options.
        if (line.rfind("complete ", 0) != 0 ||
            line.find("not __fish_seen_subcommand_from") != std::string::npos)
            continue;
        std::vector<std::string> commands;
        std::smatch m;
        if (std::regex_search(line, m, seen)) {
            std::istringstream words(m[1].str());
            for (std::string w; words >> w;) {
                // The script's own variable stands for the full list of commands, so such a line
                // counts for each of them.
                if (w == "$commands")
                    commands.insert(commands.end(), CommandNames.begin(), CommandNames.end());
                else
                    commands.push_back(w);
            }
        } else {
            commands.assign(CommandNames.begin(), CommandNames.end());  // no condition: everywhere
        }
        std::set<std::string> spellings;
        // fish gives the names without dashes, as in -s l -l length, so they are put back before
        // the comparison. A line with neither adds nothing.
        if (std::regex_search(line, m, shortName)) spellings.insert("-" + m[1].str());
        if (std::regex_search(line, m, longName)) spellings.insert("--" + m[1].str());
        for (const std::string& command : commands)
            listed[command].insert(spellings.begin(), spellings.end());
    }
    for (std::size_t c = 0; c < CommandNames.size(); ++c)
        ExpectSame(file, CommandNames[c], ExpectedFor(CommandIds[c]), listed[CommandNames[c]]);
}

// Each command of the registry, and no other, in the manual page's synopsis and commands, in the three
// completions with the registry's summary, and in --help's usage lines.
TEST(Options, EveryFileNamesTheCommandsOfTheRegistry) {
    const std::string manual = ReadFile("keywright-cli.1");
    const std::string zsh = ReadFile("completions/_keywright-cli");
    const std::string bash = ReadFile("completions/keywright-cli.bash");
    const std::string fish = ReadFile("completions/keywright-cli.fish");
    const std::string usage = UsageText();
    std::string names;
    for (const CommandEntry& entry : Commands()) {
        const std::string name(entry.name);
        SCOPED_TRACE(name);
        // Collects the names in the order of the registry, for the two lists compared after the
        // loop.
        names += (names.empty() ? "" : " ") + name;
        EXPECT_NE(manual.find("\n.B keywright-cli " + name + "\n"), std::string::npos);
        // The entry has one of two forms: .B for a command alone, .BI for one followed by an
        // argument.
        EXPECT_TRUE(manual.find("\n.B " + name + "\n") != std::string::npos ||
                    manual.find("\n.BI " + name + " \"") != std::string::npos);
        EXPECT_NE(zsh.find(name + "\\:\"" + std::string(entry.summary) + "\""), std::string::npos);
        std::string summary(entry.summary);
        // The fish file starts each summary with a capital, the registry does not. The cast to
        // unsigned char is needed because toupper is undefined for other negative values than EOF.
        summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
        EXPECT_NE(fish.find("-a " + name + " -d '" + summary + "'"), std::string::npos);
        EXPECT_NE(usage.find("  keywright-cli " + name + " "), std::string::npos);
        ASSERT_NE(entry.request, nullptr);
    }
    // The names must stand in registry order. The quote that closes this list, and the line feed
    // that ends the one for fish, also rule out a further command at the end.
    EXPECT_NE(bash.find("compgen -W '" + names + " --help --version'"), std::string::npos);
    EXPECT_NE(fish.find("set -l commands " + names + "\n"), std::string::npos);
}

TEST(Options, NearestNamesTheLikelyMisspelling) {
    const std::vector<std::string_view> options = {"--length", "--list", "--separator", "--case", "--count"};
    // An empty nearest means that no suggestion is made. --cse is one letter short of --case and
    // gets it, while --c, though it begins both --case and --count, gets none.
    const struct {
        std::string_view written;
        std::string_view nearest;
    } cases[] = {
        {"--lenght", "--length"},  // two letters swapped
        {"--lengt", "--length"},   // one missing
        {"--seperator", "--separator"},
        {"--lsit", "--list"},
        {"--cse", "--case"},
        {"--shuffle", ""},  // nothing near
        {"-q", ""},
        {"--c", ""},  // too short to guess
    };
    for (const auto& c : cases) EXPECT_EQ(Nearest(c.written, options), c.nearest) << c.written;
}

}  // namespace
}  // namespace kw::cli
