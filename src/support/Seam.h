#pragma once

#include <functional>
#include <utility>

namespace kw {

// The program has two kinds of replaceable hooks, named apart:
//
// - Start-up hooks, Install<Thing>(hook): the program itself sets them once while starting (the message
//   text lookup of its language object, the lookup of its embedded resources). They stay for the run.
// - Test seams, Replace<Thing>(replacement): tests put a stand-in for a system service or an allocator.
//   Each returns a SeamGuard that puts the previous hook back when it goes out of scope, so a failed
//   assertion cannot leak the stand-in into the next test. Guards nest: the inner one restores first.
//   The start-up hooks have a seam of their own for tests (ReplaceTextLookup, ReplaceTextLanguage,
//   ReplaceResourceLookup).
class [[nodiscard]] SeamGuard {
public:
    // Puts `replacement` into `slot` until the guard ends.
    template <class T, class U>
    SeamGuard(T& slot, U&& replacement)
        : restore_([&slot, previous = std::exchange(slot, T(std::forward<U>(replacement)))]() mutable {
              slot = std::move(previous);
          }) {}
    ~SeamGuard() {
        if (restore_) restore_();
    }
    SeamGuard(SeamGuard&& other) noexcept : restore_(std::exchange(other.restore_, nullptr)) {}
    SeamGuard(const SeamGuard&) = delete;
    SeamGuard& operator=(const SeamGuard&) = delete;
    SeamGuard& operator=(SeamGuard&&) = delete;

private:
    std::function<void()> restore_;
};

}  // namespace kw
