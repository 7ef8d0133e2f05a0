#pragma once

#include <utility>

namespace kw {

// Owns one handle of the operating system (a file descriptor, a Windows HANDLE) and closes it once, with
// `Close`, unless it holds `Invalid`. Moves, never copies. A close whose result matters is the caller's:
// Close(handle.release()).
template <class T, T Invalid, auto Close>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(T value) : value_(value) {}
    UniqueHandle(UniqueHandle&& other) noexcept : value_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    T get() const { return value_; }
    explicit operator bool() const { return value_ != Invalid; }

    // Gives the handle up without closing it.
    T release() { return std::exchange(value_, Invalid); }

    // Closes what it holds and takes `value` instead.
    void reset(T value = Invalid) {
        const T old = std::exchange(value_, value);
        if (old != Invalid) Close(old);
    }

private:
    T value_ = Invalid;
};

}  // namespace kw
