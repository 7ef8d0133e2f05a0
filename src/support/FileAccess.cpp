/*
 * Reads a whole regular file into memory in 64 KiB pieces, reporting failures as text instead of
 * throwing them.
 */
#include "support/FileAccess.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace kw {

IoValue<std::string> ReadFileBytes(const std::filesystem::path& file) {
    if (file.empty()) return std::string();
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    // These two errors only mean that nothing stands at the path, so they fall through to the
    // empty answer below.
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
        return IoResult::Failure(ec.message());
    if (!std::filesystem::exists(status)) return std::string();
    if (!std::filesystem::is_regular_file(status)) return IoResult::Failure("not a file");
    // C streams: an I/O error is reported, never thrown.
    std::FILE* in = OpenFileForReading(file);
    if (!in) return IoResult::Failure(std::strerror(errno));
    std::string bytes;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, n);
    const bool failed = std::ferror(in) != 0;
    // fclose may change errno, so the reason of the read error is kept first.
    const int savedErrno = errno;
    std::fclose(in);
    if (failed) return IoResult::Failure(std::strerror(savedErrno));
    return bytes;
}

}  // namespace kw
