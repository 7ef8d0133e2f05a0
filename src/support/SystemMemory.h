#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "support/Seam.h"

namespace kw {

// Bytes of memory the system can still give this process without swapping, or nothing when it cannot
// tell. A test's query answers instead of the system while its guard lasts (null: the system's answer).
std::optional<std::uint64_t> AvailableMemory();
using AvailableMemoryQuery = std::optional<std::uint64_t> (*)();
SeamGuard ReplaceAvailableMemoryQuery(AvailableMemoryQuery query);

// The system's own answer; one file per platform (SystemMemoryLinux.cpp, SystemMemoryWin.cpp).
std::optional<std::uint64_t> SystemAvailableMemory();

// "MemAvailable" of a /proc/meminfo text, in bytes.
std::optional<std::uint64_t> ParseMemInfoAvailable(std::string_view meminfo);

}  // namespace kw
