/*
 * Turns termination signals into an ordinary window close by way of a pipe. The handler only
 * writes a byte; the event loop, woken by a notifier at the read end, then closes the window
 * outside the signal handler, where Qt calls are allowed.
 */
#include <QSocketNotifier>
#include <QWidget>

#include <fcntl.h>
#include <unistd.h>
#include <csignal>

#include "ui/Termination.h"

namespace kw {

namespace {

int signalPipe[2] = {-1, -1};

void OnTerminate(int) {
    const char byte = 1;
    // The pipe is non-blocking, so a full one drops the byte; those already waiting still wake the
    // loop.
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

bool InstallTerminationHandlers() {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    struct sigaction action {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t handled;
    sigemptyset(&handled);
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(sig, &action, nullptr);
        sigaddset(&handled, sig);
    }
    // A parent may have started us with them blocked; from here on they are handled.
    sigprocmask(SIG_UNBLOCK, &handled, nullptr);
    return true;
}

}  // namespace

std::unique_ptr<QObject> CloseOnTermination(QWidget& window) {
    // Without a pipe no handler is installed, and the caller gets null.
    if (!InstallTerminationHandlers()) return nullptr;
    auto notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, &window, [&window] {
        char bytes[16];
        // Empties the pipe, since leftover bytes would fire the notifier again.
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        window.close();
    });
    return notifier;
}

}  // namespace kw
