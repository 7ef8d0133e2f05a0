#pragma once

#include <sys/types.h>
#include <string>

namespace kw::test {

// A private X display for tests that need a real window manager: Xvfb with openbox on it, both started
// here and stopped by the destructor. Start() waits (bounded) until openbox manages the screen.
class XServer {
public:
    XServer() = default;
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer();

    // False with a reason in error() when something is missing or does not come up in time.
    bool Start(int width, int height);
    const std::string& display() const { return display_; }
    const std::string& error() const { return error_; }

    // Whether a program is found on PATH.
    static bool HasProgram(const char* name);

private:
    bool WaitForWindowManager(int timeoutMs);

    pid_t xvfb_ = -1;
    pid_t openbox_ = -1;
    std::string display_;
    std::string error_;
};

}  // namespace kw::test
