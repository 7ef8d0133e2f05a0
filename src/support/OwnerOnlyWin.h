#pragma once

#include <windows.h>

namespace kw {

// An access list that lets the process's user, and nobody else, open what is created with it: what mode
// 0600 means on POSIX. Protected, so nothing of a folder's list is inherited. Windows build only.
class OwnerOnly {
public:
    OwnerOnly();
    ~OwnerOnly();
    OwnerOnly(const OwnerOnly&) = delete;
    OwnerOnly& operator=(const OwnerOnly&) = delete;

    // Null when the list could not be made.
    SECURITY_ATTRIBUTES* Attributes();

private:
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    SECURITY_ATTRIBUTES attributes{};
};

}  // namespace kw
