#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kw {

// The little-endian 16-bit number at bytes[at] and bytes[at + 1] (the version block and the language
// files' translation table are little-endian).
inline std::uint16_t Read16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

}  // namespace kw
