/*
 * Answers version-information and executable-path queries through the Win32 API. A caller sizes a
 * buffer with VersionBlockSize, where 0 means there is nothing to load, fills it with
 * LoadVersionBlock and passes it to QueryVersionBlock. The value found points into that buffer,
 * which must therefore outlive it.
 */
#include <windows.h>

#include <string>

#include "support/Utils.h"
#include "support/UtilsPlatform.h"

namespace kw {

std::uint32_t VersionBlockSize(const std::filesystem::path& file) {
    DWORD unused = 0;
    return ::GetFileVersionInfoSizeW(file.c_str(), &unused);
}

bool LoadVersionBlock(const std::filesystem::path& file, std::span<std::uint8_t> block) {
    return ::GetFileVersionInfoW(file.c_str(), 0, static_cast<DWORD>(block.size()), block.data()) != FALSE;
}

std::optional<VersionValue> QueryVersionBlock(std::span<const std::uint8_t> block,
                                              std::u16string_view subBlock) {
    const std::wstring path(subBlock.begin(), subBlock.end());
    void* value = nullptr;
    UINT length = 0;
    // The API takes a non-const block but only reads it.
    if (!::VerQueryValueW(const_cast<std::uint8_t*>(block.data()), path.c_str(), &value, &length) || !value)
        return std::nullopt;
    const auto* begin = static_cast<const std::uint8_t*>(value);
    const auto* end = block.data() + block.size();
    // The length below is taken from `end - begin`, which means something only for a pointer
    // within the block.
    if (begin < block.data() || begin > end) return std::nullopt;
    // Text values are counted in characters, binary ones (the fixed record, the translations) in bytes.
    const bool text = path.starts_with(L"\\StringFileInfo\\");
    // A text length of 8 becomes 16 bytes; the next line cuts it to what is left of the block.
    std::size_t bytes = text ? std::size_t{length} * sizeof(wchar_t) : length;
    bytes = std::min<std::size_t>(bytes, static_cast<std::size_t>(end - begin));
    return VersionValue{std::span<const std::uint8_t>(begin, bytes), text};
}

std::u16string ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        // A path that does not fit returns the full buffer size, so only a smaller count is
        // complete; the buffer then grows 260, 520, 1040.
        if (n < path.size()) {
            path.resize(n);
            return std::u16string(path.begin(), path.end());
        }
        path.resize(path.size() * 2);  // cut short: a long path
    }
}

}  // namespace kw
