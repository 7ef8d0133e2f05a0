/*
 * Collects wall-clock marks in a fixed array during start-up and prints them together at the end.
 * Marking and printing both ask the same switch first. The array and its count are plain globals
 * without a lock, so calls must not overlap between threads.
 */
#include "ui/StartupPhases.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kw {

namespace {

bool Wanted() {
#ifdef KW_STARTUP_TIMING
    return true;
#else
    // Read once, at the first call: unset, empty and "0" mean no.
    static const bool wanted = [] {
        const char* value = std::getenv("KW_STARTUP_PHASES");
        return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
    }();
    return wanted;
#endif
}

std::int64_t NowNs() {
    // The system clock, so that the times compare with the launcher's clock in another process.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

struct Mark {
    // Only the pointer is kept, so the text must outlive the printing.
    const char* name;
    std::int64_t ns;
};

std::array<Mark, 16> marks{};
std::size_t markCount = 0;

}  // namespace

void MarkStartupPhase(const char* name) {
    // A 17th mark is dropped silently.
    if (!Wanted() || markCount == marks.size()) return;
    marks[markCount++] = {name, NowNs()};
}

void PrintStartupPhases() {
    if (!Wanted()) return;
    // Taken before any output, so printing does not delay it.
    const std::int64_t shown = NowNs();
    for (std::size_t i = 0; i < markCount; ++i)
        std::printf("phase %s %lld\n", marks[i].name, static_cast<long long>(marks[i].ns));
    std::printf("first-show %lld\n", static_cast<long long>(shown));
    std::fflush(stdout);
    markCount = 0;
}

}  // namespace kw
