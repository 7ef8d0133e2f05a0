#include <QGuiApplication>
#include <QSessionManager>
#include <QWidget>

#include "settings/Settings.h"
#include "ui/Termination.h"
#include "ui/UnitMain.h"

namespace kw {

// Windows asks before it ends the session (WM_QUERYENDSESSION, Qt's commitDataRequest) and, once every
// program has agreed, ends the process without returning to the event loop. So the window closes the
// normal way and the settings reach the disk before the answer is given.
std::unique_ptr<QObject> CloseOnTermination(QWidget& window) {
    auto owner = std::make_unique<QObject>();
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, owner.get(), [&window](QSessionManager&) {
        window.close();
        if (auto* main = qobject_cast<TfrmMain*>(&window); main && main->settings())
            main->settings()->WriteFileNow();
    });
    return owner;
}

}  // namespace kw
