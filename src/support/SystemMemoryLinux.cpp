#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

#include "support/SystemMemory.h"

namespace kw {

namespace {

std::string ReadSmallFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::uint64_t> ReadNumber(const char* path) {
    const std::string text = ReadSmallFile(path);
    std::uint64_t value = 0;
    // "max" (no limit), a missing file and anything else that is not a number give nothing.
    const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || rest == text.data()) return std::nullopt;
    return value;
}

}  // namespace

// What the kernel estimates it can hand out without swapping, and no more than the control group (a
// container, a systemd slice) still allows.
std::optional<std::uint64_t> SystemAvailableMemory() {
    std::optional<std::uint64_t> available = ParseMemInfoAvailable(ReadSmallFile("/proc/meminfo"));
    const auto limit = ReadNumber("/sys/fs/cgroup/memory.max");
    const auto used = ReadNumber("/sys/fs/cgroup/memory.current");
    if (limit && used) {
        const std::uint64_t left = *limit > *used ? *limit - *used : 0;
        if (!available || left < *available) available = left;
    }
    return available;
}

}  // namespace kw
