#include "support/WorkingSet.h"

#include <windows.h>

namespace kw {

// Pages out what the process is not using now; the system brings them back on demand.
void TrimWorkingSet() {
    ::SetProcessWorkingSetSize(::GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
}

}  // namespace kw
