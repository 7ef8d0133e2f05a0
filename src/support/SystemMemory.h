#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kw {

// Bytes of memory the system can still give this process without swapping, or nothing when it cannot
// tell. An installed query (tests) answers instead of the system.
std::optional<std::uint64_t> AvailableMemory();
using AvailableMemoryQuery = std::optional<std::uint64_t> (*)();
void InstallAvailableMemoryQuery(AvailableMemoryQuery query);  // null: the system's answer again

// The system's own answer; one file per platform (SystemMemoryLinux.cpp, SystemMemoryWin.cpp).
std::optional<std::uint64_t> SystemAvailableMemory();

// "MemAvailable" of a /proc/meminfo text, in bytes.
std::optional<std::uint64_t> ParseMemInfoAvailable(std::string_view meminfo);

}  // namespace kw
