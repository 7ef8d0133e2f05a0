#include <QObject>

#include "ui/Termination.h"

namespace kw {

// The end of the session reaches the window as a close through Qt's own handling of WM_ENDSESSION.
std::unique_ptr<QObject> CloseOnTermination(QWidget&) {
    return nullptr;
}

}  // namespace kw
