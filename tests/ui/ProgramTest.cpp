// The program as a user's session runs it: a termination signal closes the window the normal way.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

TEST(Program, TerminationSignalsStillWriteTheSettings) {
    // The program needs a platform to start on: Qt's offscreen one unless one is named, as for the window
    // tests, so that the test runs with or without a display.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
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

}  // namespace
