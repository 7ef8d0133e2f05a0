// The program as a user's session runs it: a termination signal closes the window the normal way; a
// second start over the same settings file leaves the running copy to it.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QObject>
#include <QSysInfo>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestApplication.h"
#include "ui/SingleInstance.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The program needs a platform to start on: Qt's offscreen one unless one is named, as for the window
// tests, so that the tests run with or without a display.
void StartOffscreenUnlessNamed() {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

TEST(Program, TerminationSignalsStillWriteTheSettings) {
    StartOffscreenUnlessNamed();
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        // A copy of the program, so that its settings file lands in a folder of the test's own.
        const fs::path dir = fs::temp_directory_path() / ("kw-program-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path program = dir / "keywright";
        fs::copy_file(KW_PROGRAM_PATH, program);

        // Started with the signal blocked and sent at once: it stays pending until the program handles
        // it, so the test does not depend on how long start-up takes.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, sig);
        posix_spawnattr_setsigmask(&attributes, &blocked);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
        std::string path = program.string();
        char* argv[] = {path.data(), nullptr};
        pid_t pid = -1;
        ASSERT_EQ(posix_spawn(&pid, path.c_str(), nullptr, &attributes, argv, environ), 0);
        posix_spawnattr_destroy(&attributes);
        ::kill(pid, sig);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status)) << "signal " << sig;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(fs::exists(dir / "keywright.ini")) << "signal " << sig;
        fs::remove_all(dir);
    }
}

// ---- one running copy per settings file

using kw::test::TestApplication;

// A copy of the program in a folder of its own: its settings file is the keywright.ini beside it.
struct ProgramCopy {
    explicit ProgramCopy(const std::string& name)
        : dir(fs::temp_directory_path() / ("kw-program-" + name + "-" + std::to_string(::getpid()))) {
        StartOffscreenUnlessNamed();
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(KW_PROGRAM_PATH, dir / "keywright");
    }
    ~ProgramCopy() { fs::remove_all(dir); }
    fs::path Ini() const { return dir / "keywright.ini"; }
    QString IniQ() const { return QString::fromStdString(Ini().string()); }

    pid_t Start() const { return Spawn(nullptr, environ); }

    // Started with its output to a file, and with the start-up phases asked for or not (whatever this
    // process's environment says).
    pid_t StartWithOutput(const fs::path& output, bool phases) const {
        std::vector<std::string> variables;
        for (char** entry = environ; *entry != nullptr; ++entry)
            if (std::strncmp(*entry, "KW_STARTUP_PHASES=", 18) != 0) variables.emplace_back(*entry);
        if (phases) variables.emplace_back("KW_STARTUP_PHASES=1");
        std::vector<char*> env;
        for (std::string& variable : variables) env.push_back(variable.data());
        env.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const pid_t pid = Spawn(&actions, env.data());
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    fs::path dir;

private:
    // Started with SIGTERM blocked: one sent before the program handles it waits until it does.
    pid_t Spawn(const posix_spawn_file_actions_t* actions, char* const* env) const {
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGTERM);
        posix_spawnattr_setsigmask(&attributes, &blocked);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
        std::string path = (dir / "keywright").string();
        char* argv[] = {path.data(), nullptr};
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, path.c_str(), actions, &attributes, argv, env), 0);
        posix_spawnattr_destroy(&attributes);
        return pid;
    }
};

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Polls `done` (and the event loop, when there is one) until it holds or a generous bound has passed.
bool WaitFor(const std::function<bool()>& done, int seconds = 120) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
        ::usleep(20000);
    }
    return true;
}

// The process that holds the lock of a settings file, or 0.
qint64 LockHolder(const ProgramCopy& copy) {
    QLockFile lock(kw::SingleInstance::LockFilePath(copy.IniQ()));
    qint64 pid = 0;
    QString host;
    QString application;
    return lock.getLockInfo(&pid, &host, &application) ? pid : 0;
}

// The exit status of a process once it has ended, or -1 when it has not ended within the bound.
int ExitStatus(pid_t pid, int seconds = 120) {
    int status = 0;
    if (!WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, seconds)) return -1;
    return status;
}

bool Running(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == 0;
}

// Ends a copy the way a session does and expects it to write its settings.
void Close(pid_t pid, const ProgramCopy& copy) {
    ::kill(pid, SIGTERM);
    const int status = ExitStatus(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(fs::exists(copy.Ini()));
}

TEST(SingleCopy, ASecondStartOverTheSameSettingsFileEndsAndLeavesTheFirstRunning) {
    ProgramCopy copy("same");
    const pid_t first = copy.Start();
    ASSERT_TRUE(WaitFor([&] { return LockHolder(copy) == first; })) << "the first copy never took its lock";
    const pid_t second = copy.Start();
    const int status = ExitStatus(second);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(Running(first));
    EXPECT_EQ(LockHolder(copy), first);
    Close(first, copy);
}

TEST(SingleCopy, TheSecondStartAsksTheRunningCopyToComeToTheFront) {
    const TestApplication app;
    ProgramCopy copy("wake");
    // This test is the running copy.
    kw::SingleInstance running(copy.IniQ());
    ASSERT_EQ(running.Begin(), kw::SingleInstance::Start::First);
    int wakes = 0;
    QObject::connect(&running, &kw::SingleInstance::WakeRequested, [&] { ++wakes; });
    const pid_t second = copy.Start();
    int status = -1;
    ASSERT_TRUE(WaitFor([&] { return ::waitpid(second, &status, WNOHANG) == second; }));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(WaitFor([&] { return wakes == 1; }));
    // It never got as far as a window, so it wrote no settings over the running copy's.
    EXPECT_FALSE(fs::exists(copy.Ini()));
}

TEST(SingleCopy, CopiesWithDifferentSettingsFilesRunSideBySide) {
    ProgramCopy one("one");
    ProgramCopy two("two");
    const pid_t first = one.Start();
    const pid_t second = two.Start();
    EXPECT_TRUE(WaitFor([&] { return LockHolder(one) == first && LockHolder(two) == second; }));
    EXPECT_TRUE(Running(first));
    EXPECT_TRUE(Running(second));
    Close(first, one);
    Close(second, two);
}

TEST(SingleCopy, ALockLeftByAKilledCopyDoesNotBlockTheNextStart) {
    ProgramCopy copy("stale");
    const pid_t killed = copy.Start();
    ASSERT_TRUE(WaitFor([&] { return LockHolder(copy) == killed; }));
    ::kill(killed, SIGKILL);
    const int status = ExitStatus(killed);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(fs::exists(kw::SingleInstance::LockFilePath(copy.IniQ()).toStdString()));  // left behind
    const pid_t next = copy.Start();
    EXPECT_TRUE(WaitFor([&] { return LockHolder(copy) == next; }));
    EXPECT_TRUE(Running(next));
    Close(next, copy);
}

TEST(SingleCopy, ALockInThisProcesssOwnNumberIsStale) {
    // Wine gives a new process the number of one just killed: the lock that copy left names this one.
    const TestApplication app;
    ProgramCopy copy("own-number");
    {
        QFile left(kw::SingleInstance::LockFilePath(copy.IniQ()));
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                   QCoreApplication::applicationName().toUtf8() + '\n' +
                   QSysInfo::machineHostName().toUtf8() + '\n');
    }
    kw::SingleInstance instance(copy.IniQ());
    EXPECT_EQ(instance.Begin(3000), kw::SingleInstance::Start::First);
}

// ---- start-up phases (bench/startup)

TEST(Program, StartupPhasesArePrintedInOrderWhenAskedAndNothingOtherwise) {
    const std::vector<std::string> expected = {
        "main",   "languages",  "application", "fonts",     "settings-location", "single-instance",
        "window", "show-event", "form-show",   "first-show"};
    for (const bool asked : {true, false}) {
        ProgramCopy copy(asked ? "phases" : "quiet");
        const fs::path output = copy.dir / "output.txt";
        const pid_t pid = copy.StartWithOutput(output, asked);
        if (asked) {
            ASSERT_TRUE(WaitFor([&] { return ReadFile(output).find("first-show ") != std::string::npos; }));
            std::istringstream lines(ReadFile(output));
            std::vector<std::string> names;
            long long previous = 0;
            std::string word;
            while (lines >> word) {
                if (word == "phase") lines >> word;
                names.push_back(word);
                long long ns = 0;
                lines >> ns;
                EXPECT_GE(ns, previous) << word;
                previous = ns;
            }
            EXPECT_EQ(names, expected);
        } else {
            // The window has been shown once the program takes the signal, which waits for its event loop.
            ASSERT_TRUE(WaitFor([&] { return LockHolder(copy) == pid; }));
        }
        Close(pid, copy);
        if (!asked) {
            EXPECT_EQ(ReadFile(output), "");
        }
    }
}

}  // namespace
