#pragma once
// Start-up measurement (bench/startup): the wall-clock time at each step of the start-up, printed at the end
// of the first show. Kept only when asked: KW_STARTUP_PHASES=1 in the environment, or any
// KW_STARTUP_TIMING build. Otherwise a mark costs one test of a flag and nothing is printed.

namespace kw {

// `name` is a literal; it is printed as given.
void MarkStartupPhase(const char* name);

// Prints "phase <name> <ns>" for each mark so far, in order, then "first-show <ns>" (nanoseconds since the
// epoch, as `date +%s%N` counts them) when asked, and nothing otherwise.
void PrintStartupPhases();

}  // namespace kw
