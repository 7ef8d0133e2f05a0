#include <windows.h>

#include "support/SystemMemory.h"

namespace kw {

std::optional<std::uint64_t> SystemAvailableMemory() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return std::nullopt;
    // A 32-bit process would also be bound by ullAvailVirtual; the program is built for x86-64.
    return status.ullAvailPhys;
}

}  // namespace kw
