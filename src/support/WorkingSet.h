#pragma once

namespace kw {

// Asks the operating system to take back memory the process no longer uses (after the help window
// closes). Nothing happens where the system has no such request.
void TrimWorkingSet();

}  // namespace kw
