#pragma once

#include <string>

namespace kw {

// The system's text for a Windows error code (GetLastError), as UTF-8 without the closing period and line
// break. Defined only in the Windows build.
std::string WindowsErrorText(unsigned long code);
// Why a file call failed (GetLastError), in the interface language: as FileErrorReason (support/Error.h),
// the system's text for the causes the program has no words of its own for.
std::string WindowsFileErrorReason(unsigned long code);

}  // namespace kw
