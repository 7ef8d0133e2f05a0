#pragma once

#include <string>

namespace kw {

// The system's text for a Windows error code (GetLastError), as UTF-8 without the closing period and line
// break. Defined only in the Windows build.
std::string WindowsErrorText(unsigned long code);

}  // namespace kw
