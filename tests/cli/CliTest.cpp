// Runs the built keywright-cli as a script would.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

// POSIX has the program declare this itself; it is handed on so the child runs in the test's
// environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A program that exits with 130 and one killed by SIGINT (128 + 2) look the same here, as they do
// in a shell.
struct Result {
    int status = -1;  // exit status, or 128 + signal
    std::string out;
    std::string err;
};

// One run of the tool with both outputs on pipes. The constructor starts it, a test may then read,
// signal or close the output, and Wait collects the rest and the exit status. Wait is what reaps
// the child, so call it once and send no signal after it; the destructor just closes descriptors.
class Process {
public:
    explicit Process(const std::vector<std::string>& args) {
        int outPipe[2], errPipe[2];
        EXPECT_EQ(::pipe(outPipe), 0);
        EXPECT_EQ(::pipe(errPipe), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard input is /dev/null, so a run can never hang waiting for the keyboard.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
        posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
        // The child must not hold the read ends: if it did, closing the parent's end would not
        // leave the pipe without a reader, and AClosedPipeEndsQuietly would test nothing.
        posix_spawn_file_actions_addclose(&actions, outPipe[0]);
        posix_spawn_file_actions_addclose(&actions, errPipe[0]);
        std::vector<std::string> all = {KW_CLI_PATH};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // argv points into the strings of all, which therefore must not change until the spawn is
        // done. The list ends with a null pointer, as exec requires.
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid, KW_CLI_PATH, &actions, nullptr, argv.data(), environ), 0);
        // Next the parent closes its copies of the write ends. While one stayed open, reading
        // would not reach the end of the data after the child has gone.
        posix_spawn_file_actions_destroy(&actions);
        ::close(outPipe[1]);
        ::close(errPipe[1]);
        outFd = outPipe[0];
        errFd = errPipe[0];
    }
    ~Process() {
        if (outFd >= 0) ::close(outFd);
        if (errFd >= 0) ::close(errFd);
    }

    // Reads standard output until `bytes` have come (or it ends).
    std::string ReadSome(std::size_t bytes) {
        std::string data;
        char chunk[4096];
        while (data.size() < bytes) {
            // Asks for no more than is still wanted, so what follows stays in the pipe for Wait.
            const ssize_t n = ::read(outFd, chunk, std::min(sizeof chunk, bytes - data.size()));
            if (n <= 0) break;
            data.append(chunk, static_cast<std::size_t>(n));
        }
        return data;
    }
    void CloseOutput() {
        ::close(outFd);
        // The value -1 tells Wait and the destructor that there is nothing left to read or close.
        outFd = -1;
    }
    void Signal(int sig) { ::kill(pid, sig); }

    // Drains both pipes together before reaping. Reading one to its end first could hang, because
    // the child would block on the other once that pipe was full.
    Result Wait() {
        Result result;
        std::vector<pollfd> fds;
        if (outFd >= 0) fds.push_back({outFd, POLLIN, 0});
        fds.push_back({errFd, POLLIN, 0});
        char chunk[65536];
        while (!fds.empty()) {
            ::poll(fds.data(), fds.size(), -1);
            for (std::size_t i = 0; i < fds.size();) {
                // A hang-up is reported in revents without being asked for, so a finished pipe
                // comes past this test and its read returns 0.
                if (fds[i].revents == 0) {
                    ++i;
                    continue;
                }
                const ssize_t n = ::read(fds[i].fd, chunk, sizeof chunk);
                if (n <= 0) {
                    // Erasing moves the next descriptor to index i, so i is not advanced.
                    fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i));
                    continue;
                }
                (fds[i].fd == errFd ? result.err : result.out).append(chunk, static_cast<std::size_t>(n));
                ++i;
            }
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child ended by SIGTERM, signal 15, gives 128 + 15 = 143.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return result;
    }

private:
    pid_t pid = -1;
    int outFd = -1;
    int errFd = -1;
};

Result RunCli(const std::vector<std::string>& args) {
    // The temporary lives to the end of the full expression, so its pipes are closed after Wait
    // has returned.
    return Process(args).Wait();
}

// Splits at line feeds and leaves them out. Text after the last one fails the expectation, which
// catches a password cut off in the middle; empty text gives no lines and passes.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "output does not end with a line feed";
    return lines;
}

// Compares the whole JSON output, so the order of the fields and the four decimals count too.
// Repeats appear expanded, one element for each character of the password.
TEST(Cli, ExplainPrintsTheCompiledPattern) {
    struct Case {
        std::vector<std::string> args;
        std::string json;
    };
    // Every element carries the entropy of its character on its own, Shannon and min-entropy.
    const auto figures = [](const std::string& bits, const std::string& minBits) {
        return R"(,"bits":)" + bits + R"(,"min_bits":)" + minBits + "}";
    };
    // The characters of a class are equally likely, so both figures agree: 26 letters give
    // log2(26) = 4.7004, ten digits 3.3219.
    const auto cls = [&](const std::string& p, const std::string& bits) {
        return R"({"class":")" + p + "\"" + figures(bits, bits);
    };
    // A fixed character has one possible value and adds no entropy.
    const auto lit = [&](const std::string& ch) {
        return R"({"lit":")" + ch + "\"" + figures("0.0000", "0.0000");
    };
    // For {Ad} a member is picked first, then its character: log2(2) + (4.7004 + 3.3219) / 2 =
    // 5.0112. The likeliest character is a digit, 1/2 * 1/10, so the min-entropy is log2(20) =
    // 4.3219. Nested in {a{Ad}}, that set gives 1 + (4.7004 + 5.0112) / 2 = 5.8558.
    const auto set = [&](const std::string& members, const std::string& bits, const std::string& minBits) {
        return R"({"set":[)" + members + "]" + figures(bits, minBits);
    };
    const std::string A = cls("A", "4.7004"), a = cls("a", "4.7004"), d = cls("d", "3.3219");
    // In the set of five members, z and ! can each come from a literal or from a class. Without
    // that overlap the entropy would be log2(5) + (5.0000 + 3.3219 + 4.7004) / 5 = 4.9264; merging
    // the shared chances lowers it to 4.8385. In the -x cases excluded characters vanish from the
    // result: h keeps six characters, log2(6) = 2.5850, and a keeps 24, log2(24) = 4.5850.
    const Case cases[] = {
        {{"A[3]d[4]"}, "[" + A + "," + A + "," + A + "," + d + "," + d + "," + d + "," + d + "]"},
        // z is the likeliest character: the literal (1/5) or the class a (1/5 * 1/26).
        {{R"({$\zda\!})"},
         "[" +
             set(a + "," + d + "," + cls("$", "5.0000") + "," + lit("!") + "," + lit("z"), "4.8385",
                 "2.2675") +
             "]"},
        {{"a[0]"}, "[]"},
        {{R"(\"\\x)"}, "[" + lit(R"(\")") + "," + lit(R"(\\)") + "," + lit("x") + "]"},
        {{"{a{Ad}}"}, "[" + set(set(A + "," + d, "5.0112", "4.3219") + "," + a, "5.8558", "5.3219") + "]"},
        {{"\xD0\x96[2]"}, "[" + lit("\xD0\x96") + "," + lit("\xD0\x96") + "]"},
        {{"d[3]h", "-x", "0123456789"}, "[" + cls("h", "2.5850") + "]"},
        {{"-x", "xy", "x[3]y{xa}"}, "[" + set(cls("a", "4.5850"), "4.5850", "4.5850") + "]"},
        {{"--", "-a"}, "[" + lit("-") + "," + a + "]"},
        // U+1F600 is one character: one literal per copy, one set member.
        {{"\xF0\x9F\x98\x80[2]"}, "[" + lit("\xF0\x9F\x98\x80") + "," + lit("\xF0\x9F\x98\x80") + "]"},
        {{"{\xF0\x9F\x98\x80"
          "a}"},
         "[" + set(a + "," + lit("\xF0\x9F\x98\x80"), "3.3502", "1.0000") + "]"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"pattern", "--explain"};
        // The case's own arguments go last, so that a "--" among them does not turn --explain into
        // a pattern.
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = RunCli(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.json + "\n") << c.args[0];
        EXPECT_EQ(r.err, "");
    }
    // The whole password is valid text: shuffling moves the character whole.
    const Result shuffled = RunCli({"pattern", "-s", "\xF0\x9F\x98\x80[3]"});
    EXPECT_EQ(shuffled.out, "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\n");
    const Result longOne = RunCli({"pattern", "--explain", "a[1025]"});
    EXPECT_EQ(longOne.status, 0);
    // One character too many is not a failure: the pattern is cut to 1024 elements, the status
    // stays 0 and the notice goes to standard error, away from the JSON.
    EXPECT_EQ(longOne.err, "keywright-cli: Maximal password length is 1024 symbols.\n");
    // Counting letters checks the cut: 1024 elements with two letters a each make 2048.
    EXPECT_EQ(std::count(longOne.out.begin(), longOne.out.end(), 'a'), 2048);  // "class":"a" has two
    // Exactly 1024 characters, since b[0] adds none, so no notice appears.
    EXPECT_EQ(RunCli({"pattern", "--explain", "a[1024]b[0]"}).err, "");
}

// Checks the printed figure and whether it is marked exact or a lower bound. No password is made,
// even with -n and -o present.
TEST(Cli, EntropyPrintsOneLineAndGeneratesNothing) {
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    // Figures can be recomputed: 8 letters of one class give 8 * 4.7004 = 37.60, whatever -n says,
    // as the figure is for one password. Shuffling x, y and z gives 3! = 6 orders, log2(6) = 2.58.
    // The default passphrase gives 77.55, the same as six words at 12.925 bits each. An alphabet
    // emptied by -x is reported as 0.00 bits with status 0, whereas generating from it is an
    // error.
    const Case cases[] = {
        {{"simple", "-l", "16"}, "102.89 bits (exact)"},
        {{"simple", "-l", "8", "-c", "a", "-n", "5"}, "37.60 bits (exact)"},
        {{"simple", "-l", "12", "-c", "d", "-x", "0123456789"}, "0.00 bits (exact)"},
        {{"pattern", "-s", R"(\x\y\z)"}, "2.58 bits (exact)"},
        {{"pattern", "-s", "{dh}d"}, "7.20 bits (lower bound)"},
        {{"pattern", "a[0]"}, "0.00 bits (exact)"},
        {{"pronounceable", "-l", "1", "--case", "upper"}, "4.23 bits (exact)"},
        {{"pronounceable", "-l", "12", "--substitute", "multi"}, "17.94 bits (lower bound)"},
        {{"passphrase"}, "77.55 bits (exact)"},
        {{"passphrase", "-w", "6", "--separator", "", "--case", "title"}, "77.55 bits (exact)"},
        {{"passphrase", "-w", "6", "--digit"}, "86.45 bits (exact)"},
        {{"passphrase", "-w", "6", "--separator", "5", "--digit"}, "80.87 bits (lower bound)"},
    };
    const fs::path file =
        fs::temp_directory_path() / ("kwcli-entropy-" + std::to_string(::getpid()) + ".txt");
    // Removes a leftover, so the check in the loop speaks about this run alone.
    fs::remove(file);
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("--entropy");
        // -o goes along to show that the file is not even created in this mode.
        args.insert(args.end(), {"-o", file.string()});
        const Result r = RunCli(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.line + "\n") << c.args[1];
        EXPECT_EQ(r.err, "");
        EXPECT_FALSE(fs::exists(file));  // nothing generated, no file made
    }
    const Result both = RunCli({"pattern", "--explain", "--entropy", "a"});
    // Each option replaces the normal output with its own, so giving both is a usage error with
    // status 2.
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.err.find("cannot be used together"), std::string::npos);
}

// Status 2 stands for a wrong command line. The reason must be a single line on standard error, so
// that scripts reading standard output get nothing.
TEST(Cli, UsageErrorsExitTwoWithOneLineAndNoOutput) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // Each case pairs arguments with a fragment the message must hold. Some sit just outside a
    // limit: lengths 0 and 1025 around 1 to 1024, words 0 and 21 around 1 to 20, and the count
    // 2147483648, one more than a signed 32-bit number holds. In "-l -3" the -3 is taken as the
    // value of -l, so the complaint is about the length and not about an unknown option.
    const Case cases[] = {
        {{}, "no command"},
        {{"random"}, "unknown command 'random'"},
        {{"simple", "-q"}, "unknown option '-q'"},
        {{"simple", "-s"}, "unknown option '-s'"},
        {{"pronounceable", "-c", "a"}, "unknown option '-c'"},
        {{"simple", "-l", "0"}, "length"},
        {{"simple", "-l", "1025"}, "length"},
        {{"simple", "-l", "12a"}, "'12a'"},
        {{"simple", "-l", "-3"}, "length"},
        {{"simple", "-l"}, "needs a value"},
        {{"simple", "-n", "2147483648"}, "count"},
        {{"simple", "-n", "1.5"}, "count"},
        {{"simple", "-c", "ab"}, "classes"},
        {{"simple", "-c", ""}, "classes"},
        {{"pronounceable", "--case", "title"}, "case"},
        {{"pronounceable", "--substitute", "all"}, "substitution"},
        {{"pattern"}, "PATTERN argument is missing"},
        {{"pattern", "-s"}, "missing"},
        {{"pattern", ""}, "empty"},
        {{"pattern", "a", "b"}, "unexpected argument 'b'"},
        {{"simple", "extra"}, "unexpected argument"},
        {{"passphrase", "-w", "0"}, "words"},
        {{"passphrase", "-w", "21"}, "words"},
        {{"passphrase", "-l", "8"}, "unknown option '-l'"},
        {{"passphrase", "--case", "mixed"}, "case must be lower, title or upper"},
        {{"passphrase", "--separator", "ab"}, "separator"},
        {{"passphrase", "--separator", "\xC3"}, "separator"},  // not UTF-8
        {{"passphrase", "--bits", "100", "-w", "8"}, "cannot be used together"},
        {{"simple", "-l", "9", "--bits", "100"}, "cannot be used together"},
        {{"simple", "--bits", "0"}, "bits"},
        {{"simple", "--bits", "ten"}, "bits"},
        {{"pattern", "a", "--bits", "10"}, "unknown option '--bits'"},
    };
    for (const auto& c : cases) {
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.status, 2) << c.mentions;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        // Exactly one line feed: the message must not be followed by the help text.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(Cli, HelpAndVersion) {
    const Result help = RunCli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("keywright-cli pronounceable"), std::string::npos);
    EXPECT_NE(help.out.find("keywright-cli passphrase"), std::string::npos);
    // Each word list's credit, as its licence asks.
    for (const char* credit : {"https://www.eff.org/dice", "CC BY 3.0 US", "2021 Uli Fouquet", "2019 drebs",
                               "2013-2014 Pavol Rusnak, MIT", "Czech list", "--list CODE|FILE"})
        EXPECT_NE(help.out.find(credit), std::string::npos) << credit;
    const Result version = RunCli({"--version"});
    EXPECT_EQ(version.status, 0);
    // An exact match, so a change of the program's version has to be made here as well.
    EXPECT_EQ(version.out, "keywright-cli 1.0.5.0\n");
}

// COMMAND --help: that command's usage, what it makes and its own options only.
TEST(Cli, EachCommandHasItsOwnHelp) {
    // shows lists texts the command's help must contain; hides lists texts that belong to other
    // commands and would betray the general help being printed instead.
    const struct {
        std::string command;
        std::vector<std::string> shows;
        std::vector<std::string> hides;
    } cases[] = {
        {"simple",
         {"Usage: keywright-cli simple [-l LENGTH]", "-c, --classes CLASSES"},
         {"--rules", "--words"}},
        {"pattern",
         {"Usage: keywright-cli pattern PATTERN [-s]", "Pattern language:"},
         {"--length", "Word lists"}},
        {"passphrase", {"-w, --words WORDS", "the EFF large word list"}, {"--classes", "Site rules:"}},
        {"site",
         {"Usage: keywright-cli site HOST-OR-URL | --rules RULES | --page-rules RULES",
          "Passwords a web site accepts, by its rules.", "--page-rules RULES", "Apple Inc., MIT licence"},
         {"--classes", "Pattern language", "keywright-cli simple"}},
    };
    for (const auto& c : cases) {
        // The short and the long form are run separately with the same expectations.
        for (const char* help : {"--help", "-h"}) {
            SCOPED_TRACE(c.command + " " + help);
            const Result r = RunCli({c.command, help});
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            for (const std::string& text : c.shows) EXPECT_NE(r.out.find(text), std::string::npos) << text;
            for (const std::string& text : c.hides) EXPECT_EQ(r.out.find(text), std::string::npos) << text;
        }
    }
}

// A misspelled command or option names the nearest real one, and --help.
TEST(Cli, AMisspellingNamesTheNearestAndPointsToHelp) {
    // The messages are compared whole, because the suggestion and the pointer to --help are the
    // point of the test. "-q" is close to no option and gets no suggestion. For "--seperator=-"
    // the name is reported without its value, and an unknown command also gets the list of valid
    // ones.
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"simple", "--lenght", "3"},
         "keywright-cli: unknown option '--lenght' for simple; did you mean '--length'? See keywright-cli "
         "simple "
         "--help\n"},
        {{"passphrase", "--seperator=-"},
         "keywright-cli: unknown option '--seperator' for passphrase; did you mean '--separator'? See "
         "keywright-cli passphrase --help\n"},
        {{"site", "--page-rule", "x"},
         "keywright-cli: unknown option '--page-rule' for site; did you mean '--page-rules'? See "
         "keywright-cli "
         "site --help\n"},
        {{"simple", "-q"},
         "keywright-cli: unknown option '-q' for simple; see keywright-cli simple --help\n"},
        {{"pronouncable"},
         "keywright-cli: unknown command 'pronouncable'; expected simple, pattern, pronounceable, passphrase "
         "or "
         "site; did you mean 'pronounceable'? See keywright-cli --help\n"},
    };
    for (const auto& c : cases) {
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.says);
    }
}

TEST(Cli, EachMethodWritesOnePasswordALine) {
    // The classes d and $ with all digits excluded leave punctuation alone. With 500 lines of 16
    // characters, an exclusion that was not honoured would almost surely show.
    const auto simple =
        Lines(RunCli({"simple", "-l", "16", "-n", "500", "-c", "d$", "-x", "0123456789"}).out);
    ASSERT_EQ(simple.size(), 500u);
    for (const auto& line : simple) {
        ASSERT_EQ(line.size(), 16u);
        EXPECT_EQ(line.find_first_of("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"),
                  std::string::npos);
    }
    // The long forms reach the same run (their parsing: OptionsTest.cpp).
    const auto longForms = Lines(RunCli({"simple", "--length=5", "--classes", "d", "--count=3"}).out);
    ASSERT_EQ(longForms.size(), 3u);
    for (const auto& line : longForms)
        EXPECT_EQ(line.find_first_not_of("0123456789"), std::string::npos) << line;
    EXPECT_EQ(longForms[0].size(), 5u);
    // Without options the tool writes one password of 8 characters.
    const auto defaults = Lines(RunCli({"simple"}).out);
    ASSERT_EQ(defaults.size(), 1u);
    EXPECT_EQ(defaults[0].size(), 8u);

    const auto shuffled = Lines(RunCli({"pattern", R"(\x\y\z)", "-s", "-n", "300"}).out);
    ASSERT_EQ(shuffled.size(), 300u);
    // Three characters have 3! = 6 orders and all must turn up. With an even shuffle, a given
    // order is absent from 300 lines with a chance of (5/6)^300, about 2 in 10^24.
    EXPECT_EQ(std::set<std::string>(shuffled.begin(), shuffled.end()).size(), 6u);
    // Without -s the literals stay in order, so both passwords are the same.
    EXPECT_EQ(Lines(RunCli({"pattern", "xyz", "-n", "2"}).out), (std::vector<std::string>{"xyz", "xyz"}));

    const auto words = Lines(
        RunCli({"pronounceable", "-l", "10", "--case", "upper", "--substitute", "single", "-n", "50"}).out);
    ASSERT_EQ(words.size(), 50u);
    for (const auto& line : words) {
        // With single substitution a line holds the word, " = " and a second form of equal length:
        // 10 + 3 + 10 = 23. Only the first ten characters are checked as capitals.
        ASSERT_EQ(line.size(), 23u);
        EXPECT_EQ(line.substr(10, 3), " = ");
        EXPECT_TRUE(
            std::all_of(line.begin(), line.begin() + 10, [](char c) { return c >= 'A' && c <= 'Z'; }));
    }
    // A count of zero is accepted and gives no output at all.
    EXPECT_EQ(RunCli({"simple", "-n", "0"}).out, "");

    const auto phrases = Lines(RunCli({"passphrase", "-w", "4", "--separator", "\xE2\x80\xA2", "--case",
                                       "upper", "--digit", "-n", "50"})
                                   .out);
    ASSERT_EQ(phrases.size(), 50u);
    for (const auto& line : phrases) {
        std::size_t separators = 0;
        // The separator is one character of three bytes in UTF-8, so the search moves on by 3
        // after each hit. Four words have three separators between them.
        for (std::size_t at = 0; (at = line.find("\xE2\x80\xA2", at)) != std::string::npos; at += 3)
            ++separators;
        EXPECT_EQ(separators, 3u) << line;
        // The bytes of the separator lie outside ASCII, so they are not mistaken for digits or
        // letters in these counts.
        EXPECT_EQ(std::count_if(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; }), 1)
            << line;
        EXPECT_EQ(std::count_if(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; }), 0)
            << line;
    }
}

// --bits takes the smallest length whose entropy reaches the target: the figure one shorter falls short.
TEST(Cli, BitsChoosesTheSmallestLengthThatReachesTheTarget) {
    struct Case {
        std::vector<std::string> args;
        std::string said;     // on standard error
        std::string shorter;  // the option that names the length one below
    };
    // The targets lie between two lengths: ten digits give 33.22 bits and eleven give 36.54, so 34
    // needs eleven; seven words give 90.47 and eight 103.40, so 100 needs eight. Every case must
    // end with --bits and its number, as the code below cuts off the last two arguments.
    const Case cases[] = {
        {{"simple", "--bits", "100"}, "--bits 100: 16 characters, 102.89 bits (exact)", "-l"},
        {{"simple", "-c", "d", "--bits", "34"}, "--bits 34: 11 characters, 36.54 bits (exact)", "-l"},
        {{"simple", "-c", "d", "--bits", "1"}, "--bits 1: 1 character, 3.32 bits (exact)", "-l"},
        {{"pronounceable", "--case", "mixed", "--bits", "60"},
         "--bits 60: 15 characters, 63.15 bits (exact)",
         "-l"},
        {{"pronounceable", "--substitute", "multi", "--bits", "20"},
         "--bits 20: 14 characters, 20.43 bits (lower bound)",
         "-l"},
        {{"passphrase", "--bits", "100"}, "--bits 100: 8 words, 103.40 bits (exact)", "-w"},
        {{"passphrase", "--digit", "--bits", "100"}, "--bits 100: 8 words, 112.72 bits (exact)", "-w"},
        {{"passphrase", "--bits", "13"}, "--bits 13: 2 words, 25.85 bits (exact)", "-w"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const Result r = RunCli(c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        // The choice is announced on standard error, which keeps standard output to the password
        // alone.
        EXPECT_EQ(r.err, "keywright-cli: " + c.said + "\n");
        const auto lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 1u);
        // Reads the length out of the expected text: in "--bits 34: 11 characters" the number
        // follows the first ": ", and stoi stops at the blank.
        const int length = std::stoi(c.said.substr(c.said.find(": ") + 2));
        if (c.args[0] == "simple") {
            EXPECT_EQ(static_cast<int>(lines[0].size()), length);
        }
        if (c.args[0] == "passphrase") {
            // Words are joined by blanks, so 8 words show 7 of them.
            EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), ' '), length - 1);
        }
        // The same options with --entropy print the chosen figure; one less falls short of the target.
        std::vector<std::string> entropy = c.args;
        entropy.push_back("--entropy");
        // The part after ", " in the expected text, such as "36.54 bits (exact)", is just what
        // --entropy prints.
        EXPECT_EQ(RunCli(entropy).out, c.said.substr(c.said.find(", ") + 2) + "\n");
        // A length of 1 has nothing below it to compare with.
        if (length == 1) continue;
        // Swaps --bits and its number for an explicit length one lower, keeping the other options
        // the same.
        std::vector<std::string> shorter(c.args.begin(), c.args.end() - 2);
        shorter.insert(shorter.end(), {c.shorter, std::to_string(length - 1), "--entropy"});
        const double target = std::stod(c.args.back());
        // stod reads the leading number of "33.22 bits (exact)" and ignores the rest.
        EXPECT_LT(std::stod(RunCli(shorter).out), target);
    }
    // No length up to the largest reaches the target: refused, nothing generated.
    for (const auto& args : std::vector<std::vector<std::string>>{{"passphrase", "--bits", "300"},
                                                                  {"simple", "-c", "d", "--bits", "3402"},
                                                                  {"pronounceable", "--bits", "100000"}}) {
        const Result r = RunCli(args);
        // The targets exceed the greatest length: 20 words give about 258.5 bits against 300, and
        // 1024 digits 1024 * 3.3219 = 3401.7 against 3402. The command line itself is well formed,
        // so the status is 1 and not 2.
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("reaches it"), std::string::npos) << r.err;
    }
}

// A file gets another format than standard output: UTF-16LE with a byte-order mark and CR LF,
// readable and writable by its owner alone.
TEST(Cli, OutputFileIsUtf16WithBomAndCrLfOwnerOnly) {
    const fs::path dir = fs::temp_directory_path() / ("kwcli-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "list.txt";
    const Result r = RunCli({"pattern", "x\xD0\x96", "-n", "2", "-o", file.string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Bytes of x, U+0416, CR and LF, low byte first. The length 8 must be given, since the literal
    // contains zero bytes at which a plain conversion would stop.
    const std::string line("x\0\x16\x04\r\0\n\0", 8);
    EXPECT_EQ(bytes, std::string("\xFF\xFE") + line + line);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A file that cannot be written is an error (status 1), and nothing is left behind.
    const Result bad = RunCli({"simple", "-o", (dir / "missing" / "x.txt").string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("x.txt"), std::string::npos);
    // One entry, list.txt from the first run: the failed run left neither its target nor a
    // temporary file in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

TEST(Cli, AClosedPipeEndsQuietly) {
    // A million lines of 8 characters and a line feed are 9,000,000 bytes, far more than a pipe
    // buffers, so the tool is still writing when the reader goes away.
    Process process({"simple", "-n", "1000000"});
    EXPECT_EQ(process.ReadSome(100).size(), 100u);
    process.CloseOutput();
    const Result r = process.Wait();
    // Dying of SIGPIPE would show as 128 + 13 = 141; a reader that has seen enough, as with head,
    // must count as success.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

TEST(Cli, InterruptKeepsCompleteLinesAndLeavesNoPartialFile) {
    // The largest count accepted, chosen so that the run cannot finish by itself before the signal
    // arrives.
    Process toOutput({"simple", "-n", "2147483647"});
    // Waiting for 65536 bytes proves that the run is well under way; a signal sent at once could
    // hit it before its handler is set.
    EXPECT_EQ(toOutput.ReadSome(1 << 16).size(), 1u << 16);
    toOutput.Signal(SIGINT);
    const Result r = toOutput.Wait();
    EXPECT_EQ(r.status, 130);
    // The first read may have stopped within a line, but Wait returns what follows, so its last
    // byte must be a line feed. If nothing followed, there is nothing to judge.
    EXPECT_EQ(r.out.empty() ? '\n' : r.out.back(), '\n');

    const fs::path dir = fs::temp_directory_path() / ("kwcli-int-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Process toFile({"simple", "-n", "2147483647", "-o", (dir / "big.txt").string()});
    // The temporary file shows that the run is under way (and the handler installed).
    while (fs::directory_iterator(dir) == fs::directory_iterator()) ::usleep(1000);
    toFile.Signal(SIGINT);
    EXPECT_EQ(toFile.Wait().status, 130);
    // Neither the target nor the temporary file remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 0);
    fs::remove_all(dir);
}

// A folder of its own for one test, removed afterwards.
struct TempDir {
    fs::path path;
    explicit TempDir(const std::string& name)
        : path(fs::temp_directory_path() / ("kwcli-" + name + "-" + std::to_string(::getpid()))) {
        // Removes what an aborted run with the same process id may have left, so a test starts
        // with no entries.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    // Directory order is unspecified; sorting lets tests compare the result with a fixed list.
    // Only direct entries are given.
    std::vector<fs::path> Entries() const {
        std::vector<fs::path> entries(fs::directory_iterator(path), fs::directory_iterator{});
        std::sort(entries.begin(), entries.end());
        return entries;
    }
};

// On a FIFO the open waits for a writer and the read lasts until it closes, which
// AFifoIsWrittenIntoNotReplaced relies on.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The mode is set after writing, because the mode of a new file is narrowed by the umask while
// chmod applies as given.
void Plant(const fs::path& file, const std::string& content, unsigned mode) {
    std::ofstream(file, std::ios::binary) << content;
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
}

// lstat does not follow a symbolic link, so this is the mode of the entry itself. The mask 07777
// keeps the set-id and sticky bits in view as well.
unsigned ModeOf(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(::lstat(file.c_str(), &info), 0) << file;
    return info.st_mode & 07777;
}

// Waits until the run has created its temporary file beside `name` and returns its path.
fs::path WaitForTemporary(const TempDir& dir, const std::string& name) {
    // Looks again every millisecond with no time limit, so a run that never makes the file hangs
    // the test. rfind with position 0 tests for a prefix: out.txt matches names starting with
    // "out.txt.~".
    for (;;) {
        for (const auto& entry : dir.Entries())
            if (entry.filename().string().rfind(name + ".~", 0) == 0) return entry;
        ::usleep(1000);
    }
}

// --list: a code names a built-in list, anything holding a / or naming a file is the user's own list.
TEST(Cli, WordListsByCodeOrFile) {
    const TempDir dir("lists");
    const auto write = [&dir](const std::string& name, const std::string& content) {
        std::ofstream(dir.path / name, std::ios::binary) << content;
        return (dir.path / name).string();
    };
    // After trimming and skipping the blank line, six words remain, of which sun and moon repeat.
    // That leaves four, log2(4) = 2 bits each, and 6.00 bits for three words.
    const std::string four = write("four.txt", "sun\nmoon\n\n  star \nsun\nsky\nmoon\n");
    // sun also begins sunday. Joined without a separator, word boundaries become unclear, so the
    // figure is only a lower bound; with a blank between words it is exact, 2 * log2(3) = 3.17.
    const std::string prefixes = write("prefixes.txt", "sun\nsunday\nmoon\n");
    const std::string binary = write("binary.txt", "sun\n\xFF\xFE\n");
    // A blank inside a word clashes with the default separator, so this list is refused.
    const std::string spaced = write("spaced.txt", "ice cream\nsun\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;                  // exactly, with --entropy; else empty for any output
        std::vector<std::string> errHas;  // on standard error; none: it is empty
    };
    // The lists at 66.00 bits give 11 bits a word, as 2048 words would: three words make 33.00,
    // and a target of 60 takes six, since five give 55. The code zh-hant works in lower case
    // although the message spells it zh-Hant. An unknown code is a usage error with status 2,
    // while a file that cannot be used gives 1.
    const Case cases[] = {
        {{"--list", "en"}, 0, "77.55 bits (exact)\n", {}},
        {{"--list", "de"}, 0, "77.55 bits (exact)\n", {}},
        {{"--list=pt", "--digit"}, 0, "86.42 bits (exact)\n", {}},
        {{"--list", "fr"}, 0, "66.00 bits (exact)\n", {}},
        {{"--list", "zh-hant", "-w", "3"}, 0, "33.00 bits (exact)\n", {}},
        {{"--list", "es", "--separator", ""}, 0, "65.70 bits (lower bound)\n", {}},
        {{"--list", "ja", "--bits", "60"}, 0, "66.00 bits (exact)\n", {"--bits 60: 6 words"}},
        {{"--list", four, "-w", "3"},
         0,
         "6.00 bits (exact)\n",
         {"four.txt: 2 repeated words dropped", "only 4 different words: 2.00 bits a word"}},
        {{"--list", prefixes, "-w", "2", "--separator", ""},
         0,
         "2.50 bits (lower bound)\n",
         {"a word is the start of another", "lower bound"}},
        {{"--list", prefixes, "-w", "2"}, 0, "3.17 bits (exact)\n", {"only 3 different words"}},
        {{"--list", "xx"},
         2,
         "",
         {"unknown word list 'xx'", "en, de, pt, fr, it, es, cs, ja, zh or zh-Hant"}},
        {{"--list", dir.path.string() + "/none.txt"}, 1, "", {"none.txt: no such file"}},
        {{"--list", binary}, 1, "", {"binary.txt: line 2: not UTF-8"}},
        {{"--list", spaced}, 1, "", {"spaced.txt: line 1: the word contains the separator"}},
        {{"--list", dir.path.string()}, 1, "", {"cannot read"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"passphrase"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Asking for the entropy makes the output predictable, so it can be compared exactly even
        // though the words are random.
        args.push_back("--entropy");
        const Result r = RunCli(args);
        SCOPED_TRACE(c.args[1]);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out);
        // An empty list of fragments means that standard error itself must be empty.
        if (c.errHas.empty()) {
            EXPECT_EQ(r.err, "");
        }
        for (const std::string& part : c.errHas) EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
    }
    // The words come from the list: every word of a phrase is one of the file's.
    const auto phrases = Lines(RunCli({"passphrase", "--list", four, "-w", "5", "-n", "200"}).out);
    ASSERT_EQ(phrases.size(), 200u);
    std::set<std::string> seen;
    for (const std::string& phrase : phrases) {
        std::istringstream words(phrase);
        int count = 0;
        for (std::string w; words >> w; ++count) {
            EXPECT_TRUE(w == "sun" || w == "moon" || w == "star" || w == "sky") << phrase;
            seen.insert(w);
        }
        EXPECT_EQ(count, 5);
    }
    // 200 phrases of five words are 1000 draws from four words, so a word that never appears would
    // mean it cannot be drawn.
    EXPECT_EQ(seen.size(), 4u);
    // A built-in list of another language.
    const auto french = Lines(RunCli({"passphrase", "--list", "fr", "-w", "1", "-n", "50"}).out);
    ASSERT_EQ(french.size(), 50u);
    // In UTF-8 the byte C3 starts the letters U+00C0 to U+00FF, among them the common accented
    // ones of French.
    EXPECT_TRUE(std::any_of(french.begin(), french.end(), [](const std::string& w) {
        return w.find("\xC3") != std::string::npos;
    })) << "no accented French word in 50";
}

// Three situations at the target name: an ordinary file open to everyone, a symbolic link to
// another file, and nothing. Each must end as a new regular file with mode 0600.
TEST(Cli, OutputIsOwnerOnlyWhateverStoodAtTheName) {
    TempDir dir("mode");
    // The mask is a property of the whole process and is inherited by the tool; it is put back at
    // the end so later tests are not affected.
    const mode_t oldMask = ::umask(0);  // a careless umask must not widen the file either
    Plant(dir.path / "planted.txt", "planted", 0666);
    Plant(dir.path / "shared", "other's file", 0755);
    fs::create_symlink(dir.path / "shared", dir.path / "link.txt");
    for (const char* name : {"planted.txt", "link.txt", "new.txt"}) {
        const Result r = RunCli({"simple", "-n", "3", "-o", (dir.path / name).string()});
        EXPECT_EQ(r.status, 0) << name << r.err;
        // symlink_status looks at the entry itself, so a link that was merely written through
        // would fail here.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.path / name))) << name;
        EXPECT_EQ(ModeOf(dir.path / name), 0600u) << name;
        // Two bytes for the mark, then three lines of 8 characters plus CR LF, 10 units of two
        // bytes each: 2 + 3 * 20 = 62.
        EXPECT_EQ(ReadFile(dir.path / name).size(), 2u + 3 * 20) << name;
    }
    // The symlink itself was replaced; the file it pointed to is untouched.
    EXPECT_EQ(ReadFile(dir.path / "shared"), "other's file");
    EXPECT_EQ(ModeOf(dir.path / "shared"), 0755u);
    ::umask(oldMask);
}

TEST(Cli, EveryTerminationSignalRemovesTheTemporaryFile) {
    // Each of these signals ends a process by default, which without handling would leave the
    // temporary file behind.
    for (const int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGUSR1, SIGALRM}) {
        TempDir dir("signal");
        // The planted file stands for an earlier result: an interrupted run must leave its content
        // alone, so the target may be replaced only on completion.
        Plant(dir.path / "out.txt", "planted", 0666);
        Process run({"simple", "-n", "2147483647", "-o", (dir.path / "out.txt").string()});
        // Without this wait the signal could come before there is any temporary file to remove,
        // and the test would prove nothing.
        const fs::path temp = WaitForTemporary(dir, "out.txt");
        EXPECT_EQ(ModeOf(temp), 0600u) << "signal " << sig << ": readable by others while writing";
        run.Signal(sig);
        const Result r = run.Wait();
        // The status must still name the signal, for example 128 + 1 = 129 for SIGHUP, so the
        // caller sees why the run ended.
        EXPECT_EQ(r.status, 128 + sig);
        EXPECT_EQ(r.err, "") << sig;
        // Only what stood there before is left, as it was.
        EXPECT_EQ(dir.Entries(), std::vector<fs::path>{dir.path / "out.txt"}) << "signal " << sig;
        EXPECT_EQ(ReadFile(dir.path / "out.txt"), "planted");
    }
}

TEST(Cli, AFifoIsWrittenIntoNotReplaced) {
    TempDir dir("fifo");
    const fs::path fifo = dir.path / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::string received;
    // Opening a FIFO waits until the other side opens it too, so the reader needs a thread of its
    // own. It ends when the tool closes the FIFO, and join comes before received is read.
    std::thread reader([&] { received = ReadFile(fifo); });
    const Result r = RunCli({"pattern", "xy", "-n", "2", "-o", fifo.string()});
    reader.join();
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string line("x\0y\0\r\0\n\0", 8);
    // Same bytes as in a regular file: the mark once, then 8 bytes for each line.
    EXPECT_EQ(received, "\xFF\xFE" + line + line);
    EXPECT_TRUE(fs::is_fifo(fifo));
    // The mode stays 0644: what the user set up is written into, not taken over with owner-only
    // rights as a new file would be.
    EXPECT_EQ(ModeOf(fifo), 0644u);
    EXPECT_EQ(dir.Entries().size(), 1u);

    // With no reader the run waits, as a redirection would, and Ctrl-C still ends it (whether it comes
    // before or while the FIFO is being opened), leaving the FIFO as it was.
    Process waiting({"simple", "-o", fifo.string()});
    waiting.Signal(SIGINT);
    const Result stopped = waiting.Wait();
    EXPECT_EQ(stopped.status, 130);
    EXPECT_EQ(stopped.err, "");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(dir.Entries().size(), 1u);
}

// Uses a pseudo-terminal as the device: the tool writes to the terminal side and the test reads
// the same bytes from the master side.
TEST(Cli, ADeviceIsWrittenIntoNotReplaced) {
    // A terminal's device node: writing into it is harmless, and the passwords can be read back.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string device = ::ptsname(master);
    // O_NOCTTY keeps the terminal from becoming the controlling one of the test process.
    const int terminal = ::open(device.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    // Raw mode switches off output processing; otherwise the terminal would add a carriage return
    // before the line feed and the bytes would differ.
    termios raw{};
    ASSERT_EQ(::tcgetattr(terminal, &raw), 0);
    ::cfmakeraw(&raw);
    ASSERT_EQ(::tcsetattr(terminal, TCSANOW, &raw), 0);

    const Result r = RunCli({"pattern", "xy", "-o", device});
    EXPECT_EQ(r.status, 0) << r.err;
    char got[32] = {};
    std::size_t size = 0;
    pollfd ready{master, POLLIN, 0};
    // Ten bytes are due: the mark and four units of two bytes. They may arrive in pieces, hence
    // the loop, and the wait of 10 seconds keeps a silent device from hanging the test.
    while (size < 10 && ::poll(&ready, 1, 10000) == 1) {
        const ssize_t n = ::read(master, got + size, sizeof got - size);
        if (n <= 0) break;
        size += static_cast<std::size_t>(n);
    }
    EXPECT_EQ(std::string(got, size), std::string("\xFF\xFEx\0y\0\r\0\n\0", 10));
    struct stat info {};
    ASSERT_EQ(::stat(device.c_str(), &info), 0);
    // Still a character device, so no regular file was put in its place.
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    ::close(terminal);
    ::close(master);
}

// The target is checked before any password is made, and the message begins with the path followed
// by the reason.
TEST(Cli, AFolderOrMissingFolderFailsBeforeGenerating) {
    TempDir dir("folder");
    fs::create_directories(dir.path / "sub");
    // Two billion passwords would take minutes: the run must fail on the name alone.
    for (const fs::path& target : {dir.path / "sub", dir.path / "missing" / "x.txt", dir.path}) {
        const Result r = RunCli({"simple", "-n", "2147483647", "-o", target.string()});
        EXPECT_EQ(r.status, 1) << target;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(target.string() + ": "), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // The folder itself was one of the targets, so this also shows that no temporary file was left
    // in it.
    EXPECT_EQ(dir.Entries(), std::vector<fs::path>{dir.path / "sub"});
    EXPECT_TRUE(fs::is_empty(dir.path / "sub"));
}

TEST(Cli, NothingToDrawFromIsAnErrorAndWritesNothing) {
    TempDir dir("empty");
    const fs::path file = dir.path / "list.txt";
    // Each case leaves no character to draw. A count of zero does not excuse it: "-n 0" with all
    // digits excluded is still an error. 4294967296 is 2^32, a repeat that does not fit in 32
    // bits, and it too must end in this error.
    const std::vector<std::vector<std::string>> cases = {
        {"simple", "-c", "a", "-x", "abcdefghijklmnopqrstuvwxyz"},
        {"simple", "-c", "d", "-n", "0", "-x", "0123456789"},
        {"pattern", "a[4294967296]"},
        {"pattern", "d[3]{dd}[2]", "-x", "0123456789"},
        {"pattern", "a[0]{xy}[0]"},
    };
    for (const auto& args : cases) {
        for (const bool toFile : {false, true}) {
            std::vector<std::string> all = args;
            if (toFile) all.insert(all.end(), {"-o", file.string()});
            const Result r = RunCli(all);
            EXPECT_EQ(r.status, 1) << args[1];
            EXPECT_EQ(r.out, "");
            // rfind with position 0 is a test for the prefix, so the message has to start with
            // these words.
            EXPECT_EQ(r.err.rfind("keywright-cli: nothing to draw from: ", 0), 0u) << r.err;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
            // In the -o case this shows that the error comes before the file is created.
            EXPECT_TRUE(dir.Entries().empty()) << args[1];
        }
    }
    // Something left to draw from is no error, however little.
    EXPECT_EQ(RunCli({"simple", "-c", "a", "-x", "abcdefghijklmnopqrstuvwxy", "-l", "3"}).out, "zzz\n");
    // a[0] gives nothing, but the literal x remains, so the pattern is valid.
    EXPECT_EQ(RunCli({"pattern", "a[0]x"}).out, "x\n");
}

// A site's passwords meet its rules; the length is the rules' preferred one unless -l or --bits says.
TEST(Cli, SiteWritesPasswordsItsRulesAccept) {
    const auto digits = [](const std::string& line) {
        return std::count_if(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    struct Case {
        std::vector<std::string> args;
        std::size_t length;
        std::string characters;  // every character of a password is one of these
        long minDigits;
    };
    // All printable ASCII from ! to ~, 94 characters; the blank is left out because no password
    // may contain it.
    const std::string printable = [] {
        std::string all;
        for (char c = '!'; c <= '~'; ++c) all += c;
        return all;
    }();
    // The expected lengths fit a preference of 20 held within the limits: a maximum of 12 gives
    // 12, a minimum of 30 gives 30, and -l overrides it. Two separate digit requirements ask for
    // two digits, not one. A full URL in mixed case is reduced to its host before the rules are
    // looked up.
    const Case cases[] = {
        {{"site", "--rules", "minlength: 6; maxlength: 6; required: digit; required: digit; allowed: [ab]",
          "-n", "200"},
         6,
         "0123456789ab",
         2},
        {{"site", "--rules", "maxlength: 12; required: digit; allowed: lower", "-x",
          "abcdefghijklmnopqrstuvwxyz", "-n", "5"},
         12,
         "0123456789",
         1},
        {{"site", "--rules", "minlength: 30; maxlength: 40; allowed: lower", "-n", "20"},
         30,
         "abcdefghijklmnopqrstuvwxyz",
         0},
        {{"site", "--rules", "required: digit", "-l", "7", "-n", "20"}, 7, printable, 1},
        // aeon.co.jp: 8 characters at most.
        {{"site", "https://WWW.AEON.co.jp/login?x=1", "-n", "20"}, 8, printable, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[2]);
        const Result r = RunCli(c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto lines = Lines(r.out);
        // Every case ends with the value of -n, which is therefore the number of lines to expect.
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(std::stoi(c.args.back())));
        for (const auto& line : lines) {
            EXPECT_EQ(line.size(), c.length) << line;
            EXPECT_EQ(line.find_first_not_of(c.characters), std::string::npos) << line;
            EXPECT_GE(digits(line), c.minDigits) << line;
        }
    }
}

// A page's rules are read as browsers read them: what they drop is dropped, with a warning, and a
// password is made whenever they would make one.
TEST(Cli, PageRulesAreReadAsBrowsersReadThem) {
    // An empty warning means that standard error must be empty, and empty characters means that
    // only the length is checked. Positions count from 1: in "required: ; ..." the semicolon where
    // a value should be is the 11th character. When the rules are ignored as a whole, even the
    // minlength of 10 has no effect and the length is 20.
    const struct {
        std::vector<std::string> args;
        std::string warning;  // the whole of standard error
        std::size_t length;
        std::string characters;
    } cases[] = {
        {{"site", "--page-rules", "required: ; required: upper", "-n", "3"},
         "keywright-cli: rules: position 11: 'required:' has no value and is ignored\n",
         20,
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {{"site", "--page-rules", "MINLENGTH: 10; allowed: digit", "-n", "3"},
         "keywright-cli: rules: position 1: the rules are ignored as a whole, as browsers ignore them: "
         "property names are lower case: 'MINLENGTH'\n",
         20,
         ""},
        {{"site", "--page-rules", "maxlength: 0; max-consecutive: 0; allowed: [ab]", "-n", "3"},
         "keywright-cli: rules: position 12: 'maxlength: 0' is ignored: browsers read 0 as no value\n"
         "keywright-cli: rules: position 32: 'max-consecutive: 0' is ignored: browsers read 0 as no value\n",
         20,
         "ab"},
        {{"site", "--page-rules", "minlength: 8; maxlength: 8; required: digit", "-n", "3"}, "", 8, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[2]);
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, c.warning);
        const auto lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 3u);
        for (const auto& line : lines) {
            EXPECT_EQ(line.size(), c.length) << line;
            if (!c.characters.empty()) {
                EXPECT_EQ(line.find_first_not_of(c.characters), std::string::npos) << line;
            }
        }
    }
    // --explain names what was dropped and what no password holds.
    const Result explain = RunCli({"site", "--page-rules", "required: [a-b ]", "--explain"});
    // The hyphen and the blank are handled differently: the hyphen is dropped with a warning, at
    // position 13 of the text, while the blank is accepted as a rule but listed under leftOut.
    ASSERT_EQ(explain.status, 0) << explain.err;
    EXPECT_NE(explain.out.find("\"alphabet\":\"ab\""), std::string::npos) << explain.out;
    EXPECT_NE(explain.out.find("\"leftOut\":[{\"characters\":\" \",\"why\":\"the space is never drawn"),
              std::string::npos)
        << explain.out;
    EXPECT_NE(explain.out.find("\"warnings\":[{\"position\":13,\"message\":\"'-' is ignored"),
              std::string::npos)
        << explain.out;
}

TEST(Cli, SiteExplainsAndCountsExactly) {
    const Result explain = RunCli({"site", "--rules",
                                   "minlength: 3; maxlength: 3; required: digit; "
                                   "required: digit; allowed: [ab]",
                                   "--explain"});
    ASSERT_EQ(explain.status, 0) << explain.err;
    // The count can be checked by hand. Of three characters from ten digits and two letters at
    // least two are digits: 10^3 = 1000 with three digits, and 3 * 10^2 * 2 = 600 with exactly
    // two. Together 1600, and log2(1600) = 10.6439.
    EXPECT_EQ(explain.out,
              "{\"host\":\"\",\"rules\":\"minlength: 3; maxlength: 3; required: digit; required: digit; "
              "allowed: [ab]\",\"length\":3,\"alphabet\":\"0123456789ab\",\"requirements\":["
              "{\"classes\":\"digit\",\"characters\":\"0123456789\"},"
              "{\"classes\":\"digit\",\"characters\":\"0123456789\"}],\"count\":\"1600\",\"bits\":10.6439,"
              "\"leftOut\":[],\"warnings\":[]}\n");
    const Result host = RunCli({"site", "www.aeon.co.jp", "--explain"});
    EXPECT_EQ(host.out.rfind("{\"host\":\"aeon.co.jp\",\"rules\":\"", 0), 0u) << host.out;
    EXPECT_EQ(RunCli({"site", "--rules",
                      "minlength: 3; maxlength: 3; required: digit; required: digit; "
                      "allowed: [ab]",
                      "--entropy"})
                  .out,
              "10.64 bits (exact)\n");
    // --bits: the shortest length within the limits; digits alone give 10^L.
    const Result bits = RunCli(
        {"site", "--rules", "minlength: 4; maxlength: 9; required: digit; allowed: digit", "--bits", "14"});
    ASSERT_EQ(bits.status, 0) << bits.err;
    // Four digits give 13.29 bits, short of 14; five give 16.61.
    EXPECT_EQ(bits.err, "keywright-cli: --bits 14: 5 characters, 16.61 bits (exact)\n");
    EXPECT_EQ(Lines(bits.out).at(0).size(), 5u);
}

// Nothing is written and the reason is one line: exit 1 when the rules give nothing, 2 for usage and syntax.
TEST(Cli, SiteRefusesWithItsReason) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string says;
    };
    // A faulty text under --rules is a syntax error with status 2, while --page-rules accepts
    // "required: ; required: upper" with a warning. Rules that are well formed but cannot be met
    // give status 1, as does an unknown host. Positions count from 1 and name the start of the
    // trouble: in "minlength: 8; maxlenght: 12" the unknown property begins at 15.
    const Case cases[] = {
        {{"site", "no-such-host.invalid"}, 1, "no password rules are known for no-such-host.invalid"},
        {{"site", "no-such-host.invalid", "--entropy"}, 1, "no password rules are known"},
        {{"site", "--rules", "minlength: 20; maxlength: 10"},
         1,
         "no password satisfies the rules: minlength 20 is above maxlength 10"},
        {{"site", "--rules", "max-consecutive: 0", "--explain"},
         1,
         "no password satisfies the rules: max-consecutive 0 allows no password"},
        // The rules' own faults are not blamed on an -x that was never given.
        {{"site", "--rules", "maxlength: 0"},
         1,
         "no password satisfies the rules: maxlength 0 allows no password"},
        {{"site", "--rules", "allowed: [\xc3\xa4\xc3\xb6]"},
         1,
         "no password satisfies the rules: the rules allow no printable ASCII character"},
        {{"site", "--rules", "required: [\xc3\xa4\xc3\xb6\xc3\xbc]; allowed: digit"},
         1,
         "no password satisfies the rules: the requirement 'required: [\xc3\xa4\xc3\xb6\xc3\xbc]' names no "
         "printable ASCII character"},
        {{"site", "--rules", "required: ; required: upper"}, 2, "rules: position 11: expected a class"},
        {{"site", "--page-rules", "minlength: 20; maxlength: 10"},
         1,
         "no password satisfies the rules: minlength 20 is above maxlength 10"},
        {{"site", "--rules", "minlength: 8", "--page-rules", "minlength: 8"},
         2,
         "--rules and --page-rules cannot be used together"},
        {{"site", "aeon.co.jp", "--page-rules", "minlength: 8"},
         2,
         "site: give HOST-OR-URL or --page-rules, not both"},
        {{"site", "--rules", "maxlength: 2; required: digit; required: lower; required: upper"},
         1,
         "3 requirements, each with a character of its own, do not fit in 2 characters"},
        {{"site", "--rules", "required: digit; allowed: lower", "-x", "0123456789"},
         1,
         "-x excludes every character of the requirement 'required: digit'"},
        {{"site", "--rules", "allowed: digit", "-x", "0123456789"}, 1, "-x excludes every character"},
        {{"site", "aeon.co.jp", "--bits", "200"},
         1,
         "--bits 200: no length up to 8 reaches it; 8 characters give"},
        {{"site", "aeon.co.jp", "-l", "9"}, 1, "length 9 is outside the limits of the rules of aeon.co.jp, "},
        {{"site", "--rules", "minlength: 8; maxlenght: 12"}, 2, "rules: position 15: unknown property"},
        {{"site", "--rules", "required: lower, [abc"}, 2, "rules: position 18: "},
        {{"site"}, 2, "site: the HOST-OR-URL argument or --rules is missing"},
        {{"site", "aeon.co.jp", "--rules", "minlength: 8"}, 2, "site: give HOST-OR-URL or --rules, not both"},
        {{"site", ""}, 2, "site: the host is empty"},
        {{"site", "aeon.co.jp", "-l", "9", "--bits", "20"}, 2, "--bits and -l cannot be used together"},
        {{"site", "aeon.co.jp", "-s"}, 2, "unknown option '-s' for site"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        // Every message starts with the program's name, so its source is clear inside a longer
        // script.
        EXPECT_EQ(r.err.rfind("keywright-cli: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
