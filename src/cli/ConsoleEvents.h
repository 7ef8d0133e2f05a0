#pragma once

namespace kw::cli {

// Windows only (PlatformWin.cpp): what the console control handler does with a console event (Ctrl+C,
// Ctrl+Break, the console closed, logoff, shutdown). It removes the unfinished output file and records
// the request in `interrupted` as the matching signal number (SIGINT, SIGBREAK, SIGHUP, SIGTERM), so the
// run ends with the same status as on POSIX. False for an event it does not handle.
bool HandleConsoleEvent(unsigned long event);

}  // namespace kw::cli
