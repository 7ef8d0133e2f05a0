#pragma once

#include <functional>
#include <memory>

#include "support/RandomSource.h"

namespace kw {

// The operating system's cryptographic source, opened once per call and read directly (no prefetching);
// null when it cannot be opened. RandomSourcePosix.cpp and RandomSourceWin.cpp define it.
std::unique_ptr<RandomSource> OpenOperatingSystemSource();

// What one attempt to open the system's default key container gave.
enum class KeysetAttempt { Opened, NoKeyset, Exists, Failed };

// The order of attempts for a user who may have no key container yet: open it; if there is none, make
// one; if another process made it in between (two first starts at once), open it once more. `attempt`
// is called with whether to make the container; true when one attempt opened it.
bool OpenDefaultKeyset(const std::function<KeysetAttempt(bool makeNew)>& attempt);

}  // namespace kw
