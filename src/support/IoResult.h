#pragma once

#include <optional>
#include <string>
#include <utility>

namespace kw {

// What a file operation reports: success, or the reason of its failure in words fit for the user (the
// system's text, usually after what was being done: "cannot create the file: Permission denied").
class [[nodiscard]] IoResult {
public:
    IoResult() = default;  // success
    static IoResult Failure(std::string message) {
        IoResult result;
        result.failed_ = true;
        result.message_ = std::move(message);
        return result;
    }

    bool ok() const noexcept { return !failed_; }
    // Empty on success.
    const std::string& message() const noexcept { return message_; }

private:
    bool failed_ = false;
    std::string message_;
};

// A value read from a file, or the reason there is none.
template <class T>
class [[nodiscard]] IoValue {
public:
    IoValue(T value) : value_(std::move(value)) {}               // converts, as std::expected does
    IoValue(IoResult failure) : failure_(std::move(failure)) {}  // must be a failure

    bool ok() const noexcept { return value_.has_value(); }
    const std::string& message() const noexcept { return failure_.message(); }
    // Only when ok().
    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }

private:
    std::optional<T> value_;
    IoResult failure_;
};

}  // namespace kw
