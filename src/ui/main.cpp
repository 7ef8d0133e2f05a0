#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>

#include <QIcon>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <csignal>

#include "support/SettingsLocation.h"
#include "ui/Core.h"
#include "ui/Fonts.h"
#include "ui/KwApplication.h"
#include "ui/QtResources.h"
#include "ui/QtText.h"
#include "ui/SingleInstance.h"
#include "ui/UnitMain.h"

namespace {

// SIGTERM, SIGINT and SIGHUP close the window the normal way, so the settings are still written.
int signalPipe[2] = {-1, -1};

void OnTerminate(int) {
    const char byte = 1;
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

int main(int argc, char** argv) {
    try {
        // The interface-language object outlives the application object.
        kw::PrepareLanguages();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "keywright: %s\n", e.what());
        return 1;
    }
    int result = 0;
    {
        kw::KwApplication app(argc, argv);
        app.setQuitOnLastWindowClosed(true);
        app.setWindowIcon(kw::ApplicationIcon());
        // Ties the window to its menu entry (Wayland's app id, the desktop's task list).
        QGuiApplication::setDesktopFileName(QStringLiteral("example.keywright.Keywright"));
        kw::RegisterFallbackFonts();
        // Beside the executable (portable), or in the user's configuration folder when installed.
        const std::filesystem::path iniPath = kw::PrepareSettingsFile(
            std::filesystem::path(kw::FromQ(QCoreApplication::applicationFilePath())), KW_INSTALL_BINDIR);
        // A second copy over the same settings file would write over this one's changes when it ends (or
        // this one over its): it brings the running window to the front instead. Kept until the settings
        // are written.
        kw::SingleInstance instance(kw::ToQ(iniPath.u16string()));
        switch (instance.Begin()) {
            case kw::SingleInstance::Start::First:
                break;
            case kw::SingleInstance::Start::WokeRunning:
                return 0;
            case kw::SingleInstance::Start::Unreachable:
                std::fprintf(stderr, "keywright: another copy runs over %s but does not answer\n",
                             iniPath.string().c_str());
                return 1;
        }
        kw::TfrmMain window(kw::ToQ(iniPath.u16string()));
        QObject::connect(&instance, &kw::SingleInstance::WakeRequested, &window, &kw::TfrmMain::BringToFront);
        std::unique_ptr<QSocketNotifier> terminate;
        if (InstallTerminationHandlers()) {
            terminate = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
            QObject::connect(terminate.get(), &QSocketNotifier::activated, &window, [&window] {
                char bytes[16];
                while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
                }
                window.close();
            });
        }
        window.show();
        result = app.exec();
    }
    return result;
}
