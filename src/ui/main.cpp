#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>

#include <QIcon>

#include "support/SettingsLocation.h"
#include "ui/Core.h"
#include "ui/Fonts.h"
#include "ui/KwApplication.h"
#include "ui/QtResources.h"
#include "ui/QtText.h"
#include "ui/SingleInstance.h"
#include "ui/StartupPhases.h"
#include "ui/Termination.h"
#include "ui/UnitMain.h"

int main(int argc, char** argv) {
    kw::MarkStartupPhase("main");
    try {
        // The interface-language object outlives the application object.
        kw::PrepareLanguages();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "keywright: %s\n", e.what());
        return 1;
    }
    kw::MarkStartupPhase("languages");
    int result = 0;
    {
        kw::KwApplication app(argc, argv);
        QGuiApplication::setQuitOnLastWindowClosed(true);
        QGuiApplication::setWindowIcon(kw::ApplicationIcon());
        // Ties the window to its menu entry (Wayland's app id, the desktop's task list).
        QGuiApplication::setDesktopFileName(QStringLiteral("example.keywright.Keywright"));
        kw::MarkStartupPhase("application");
        kw::RegisterFallbackFonts();
        kw::MarkStartupPhase("fonts");
        // Beside the executable (portable), or in the user's configuration folder when installed.
        const std::filesystem::path iniPath = kw::PrepareSettingsFile(
            std::filesystem::path(kw::FromQ(QCoreApplication::applicationFilePath())), KW_INSTALL_BINDIR);
        kw::MarkStartupPhase("settings-location");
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
                             reinterpret_cast<const char*>(iniPath.u8string().c_str()));
                return 1;
        }
        kw::MarkStartupPhase("single-instance");
        kw::TfrmMain window(kw::ToQ(iniPath.u16string()));
        kw::MarkStartupPhase("window");
        QObject::connect(&instance, &kw::SingleInstance::WakeRequested, &window, &kw::TfrmMain::BringToFront);
        // SIGTERM, SIGINT and SIGHUP close the window the normal way, so the settings are still written.
        const std::unique_ptr<QObject> termination = kw::CloseOnTermination(window);
        window.show();
        result = kw::KwApplication::exec();
    }
    return result;
}
