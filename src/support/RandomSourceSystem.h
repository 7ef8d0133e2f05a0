#pragma once

#include <memory>

#include "support/RandomSource.h"

namespace kw {

// The operating system's cryptographic source, opened once per call and read directly (no prefetching);
// null when it cannot be opened. RandomSourcePosix.cpp and RandomSourceWin.cpp define it.
std::unique_ptr<RandomSource> OpenOperatingSystemSource();

}  // namespace kw
