/*
 * Connects the platform interface to the portable block reader, which scans the executable for an
 * embedded block, and finds the program's own path through the proc file system on Linux.
 */
#include <system_error>

#include "support/Utils.h"
#include "support/UtilsPlatform.h"

namespace kw {

std::uint32_t VersionBlockSize(const std::filesystem::path& file) {
    return FileVersionBlockSize(file);
}

bool LoadVersionBlock(const std::filesystem::path& file, std::span<std::uint8_t> block) {
    return ReadFileVersionBlock(file, block);
}

std::optional<VersionValue> QueryVersionBlock(std::span<const std::uint8_t> block,
                                              std::u16string_view subBlock) {
    return QueryVersionValue(block, subBlock);
}

std::u16string ExecutablePath() {
#if defined(__linux__)
    std::error_code error;
    // With an error code passed in, an unreadable link gives an empty path instead of an
    // exception.
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::u16string() : path.u16string();
#else
    return {};
#endif
}

}  // namespace kw
