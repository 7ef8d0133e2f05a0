/*
 * Reports how much memory is available, either from a replacement query or from the platform's own
 * function. Also parses the text of /proc/meminfo, which needs no system access and works on any
 * string.
 */
#include "support/SystemMemory.h"

#include <charconv>

namespace kw {

namespace {

AvailableMemoryQuery& InstalledQuery() {
    // Null means no replacement, so AvailableMemory asks the system.
    static AvailableMemoryQuery query = nullptr;
    return query;
}

}  // namespace

std::optional<std::uint64_t> AvailableMemory() {
    if (const AvailableMemoryQuery query = InstalledQuery()) return query();
    return SystemAvailableMemory();
}

SeamGuard ReplaceAvailableMemoryQuery(AvailableMemoryQuery query) {
    return SeamGuard(InstalledQuery(), query);
}

std::optional<std::uint64_t> ParseMemInfoAvailable(std::string_view meminfo) {
    constexpr std::string_view key = "MemAvailable:";
    for (std::size_t start = 0; start < meminfo.size();) {
        std::size_t end = meminfo.find('\n', start);
        if (end == std::string_view::npos) end = meminfo.size();
        std::string_view line = meminfo.substr(start, end - start);
        // For a last line without a line break this lands past the end, which stops the loop.
        start = end + 1;
        if (!line.starts_with(key)) continue;
        line.remove_prefix(key.size());
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        std::uint64_t kib = 0;
        const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), kib);
        // Fails when no digits follow the key or the number exceeds 64 bits.
        if (error != std::errc() || rest == line.data()) return std::nullopt;
        // The kernel writes "kB" and means KiB.
        if (std::string_view(rest, static_cast<std::size_t>(line.data() + line.size() - rest)) != " kB")
            return std::nullopt;
        // Tested before multiplying, as the product could wrap round. "MemAvailable:   2048 kB"
        // gives 2097152.
        if (kib > UINT64_MAX / 1024) return std::nullopt;
        return kib * 1024;
    }
    return std::nullopt;
}

}  // namespace kw
