#include "ui/KwApplication.h"

#include <exception>

#include "support/Error.h"
#include "support/StringHelpers.h"
#include "ui/WindowStyle.h"

namespace kw {

KwApplication::KwApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Keywright"));
    UseWindowStyle();
}

bool KwApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const Exception& e) {
        HandleError(e.Message());
    } catch (const std::exception& e) {
        HandleError(FromUtf8(e.what()));
    }
    return false;
}

void KwApplication::HandleError(const std::u16string& message) {
    // An error raised while the handler itself runs (for instance while the window closes) must not
    // start a second round.
    if (handling_ || !errorHandler_) return;
    handling_ = true;
    try {
        errorHandler_(message);
    } catch (...) {
        // Nothing is left to report to; the window is closing anyway.
    }
    handling_ = false;
}

}  // namespace kw
