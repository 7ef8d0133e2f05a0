#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace kw {

// An opened source of cryptographically secure random bytes.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Fills all n bytes; false when the source fails.
    virtual bool Fill(std::uint8_t* out, std::size_t n) = 0;
};

// Opens the operating system's source; null when it cannot be opened.
std::unique_ptr<RandomSource> OpenRandomSource();

// Replaces what OpenRandomSource opens (tests feed exact bytes this way). An empty factory restores the
// operating system's source.
using RandomSourceFactory = std::function<std::unique_ptr<RandomSource>()>;
void SetRandomSourceFactory(RandomSourceFactory factory);

// The operating system's source itself, whatever factory is installed.
std::unique_ptr<RandomSource> OpenSystemRandomSource();

}  // namespace kw
