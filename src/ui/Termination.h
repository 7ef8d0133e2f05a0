#pragma once

#include <memory>

class QObject;
class QWidget;

namespace kw {

// While the returned object lives, the system's requests to end the program (SIGTERM, SIGINT and SIGHUP
// on POSIX systems; the end of the session on Windows) close `window` the normal way, so the settings are
// still written.
std::unique_ptr<QObject> CloseOnTermination(QWidget& window);

}  // namespace kw
