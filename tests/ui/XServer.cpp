/*
 * Runs Xvfb and openbox as child processes and holds back the caller until both are ready. Start
 * learns the display number from Xvfb through a pipe, puts it in DISPLAY, and only then launches
 * openbox, which finds its display through that variable. WaitForWindowManager then polls the root
 * window over a connection of its own. The process ids kept in the object decide what the
 * destructor stops: openbox first, while its display still exists, then Xvfb.
 */
#include "XServer.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace kw::test {

namespace {

using Clock = std::chrono::steady_clock;

// Returns the child's pid to the parent, or -1 when fork fails, a value Stop ignores. The child
// never returns from here: it becomes the program or exits with 127.
pid_t Spawn(const std::vector<std::string>& args, int keepFd = -1) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    // Child: a quiet process group of its own, so a stray signal to the test does not reach it first.
    ::setpgid(0, 0);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    if (!std::getenv("KW_TEST_XSERVER_VERBOSE")) ::dup2(null, 2);
    // The pipe is created close-on-exec, so clearing the flag in this child lets this one
    // descriptor survive execvp.
    if (keepFd >= 0) ::fcntl(keepFd, F_SETFD, 0);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

void Stop(pid_t& pid) {
    // Zero or a negative pid would make kill signal a whole group of processes instead of one
    // child.
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    int status = 0;
    // Zero means still running. Any other result ends the loop, and a finished child has then been
    // reaped, so no zombie stays behind.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid = -1;
}

}  // namespace

bool XServer::HasProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    return false;
}

XServer::~XServer() {
    Stop(openbox_);
    Stop(xvfb_);
}

bool XServer::Start(int width, int height) {
    // Xvfb picks a free display itself and writes its number to the pipe when it is ready.
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        error_ = "pipe failed";
        return false;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", screen, "-nolisten",
                   "tcp", "-noreset"},
                  pipeFds[1]);
    ::close(pipeFds[1]);
    // The number may have several digits, so only the newline marks it as complete. The parent has
    // closed its write end, so if Xvfb exits early, read returns 0 and the loop ends before the
    // deadline.
    std::string number;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (number.empty() || number.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd fd{pipeFds[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0) break;
        char c = 0;
        if (::read(pipeFds[0], &c, 1) != 1) break;
        number += c;
    }
    ::close(pipeFds[0]);
    if (number.empty() || number.back() != '\n') {
        error_ = "Xvfb did not report a display within 20 s";
        return false;
    }
    // Drops the newline: "12\n" becomes display ":12".
    number.pop_back();
    display_ = ":" + number;
    ::setenv("DISPLAY", display_.c_str(), 1);

    openbox_ = Spawn({"openbox", "--sm-disable"});
    if (!WaitForWindowManager(20000)) {
        error_ = "openbox did not manage display " + display_ + " within 20 s";
        return false;
    }
    return true;
}

// openbox has taken the screen when the root window names a supporting window manager check window.
bool XServer::WaitForWindowManager(int timeoutMs) {
    xcb_connection_t* connection = xcb_connect(display_.c_str(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const char* name = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    bool managed = false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (atom && !managed && Clock::now() < deadline) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
        // One 32-bit item was requested, so a length of 4 means a window id is present; an unset
        // property has length 0.
        managed = reply && xcb_get_property_value_length(reply) == 4;
        std::free(reply);
        if (!managed) {
            int status = 0;
            if (::waitpid(openbox_, &status, WNOHANG) == openbox_) {
                // waitpid has already reaped the child, so its pid may be reused; -1 keeps Stop
                // from signalling a stranger.
                openbox_ = -1;
                break;  // it died
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    std::free(atom);
    xcb_disconnect(connection);
    return managed;
}

}  // namespace kw::test
