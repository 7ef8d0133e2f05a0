#include <QGuiApplication>
#include <QSessionManager>
#include <QWidget>

#include "settings/Settings.h"
#include "ui/Termination.h"
#include "ui/UnitMain.h"

namespace kw {

// Windows ends a session in two steps, both through Qt: WM_QUERYENDSESSION (commitDataRequest) and
// WM_ENDSESSION (aboutToQuit), after which the process is ended at once, without returning to the event
// loop. So the window closes the normal way at the first, and the settings are written at the second.
std::unique_ptr<QObject> CloseOnTermination(QWidget& window) {
    auto owner = std::make_unique<QObject>();
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, owner.get(),
                     [&window](QSessionManager&) { window.close(); });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, owner.get(), [&window] {
        if (auto* main = qobject_cast<TfrmMain*>(&window); main && main->settings())
            main->settings()->WriteFileNow();
    });
    return owner;
}

}  // namespace kw
