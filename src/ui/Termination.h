#pragma once

#include <memory>

class QObject;
class QWidget;

namespace kw {

// While the returned object lives, the system's requests to end the program (SIGTERM, SIGINT and SIGHUP
// on POSIX systems) close `window` the normal way, so the settings are still written. Null where the
// platform delivers such requests to the window itself (Windows: the session's end reaches the window
// through Qt).
std::unique_ptr<QObject> CloseOnTermination(QWidget& window);

}  // namespace kw
