/*
 * Builds a security descriptor from the process token's user SID once, in the constructor, and
 * lends it out through Attributes() until the destructor frees it.
 */
#include "support/OwnerOnlyWin.h"

#include <sddl.h>

#include <string>

namespace kw {

OwnerOnly::OwnerOnly() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return;
    // Stays 0 if the sizing call reports nothing, which leaves descriptor null.
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::string buffer(size, '\0');
    wchar_t* sid = nullptr;
    if (size > 0 && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
        ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) {
        // One allow entry: FA, full file access, for this SID.
        const std::wstring sddl = L"D:P(A;;FA;;;" + std::wstring(sid) + L")";
        ::LocalFree(sid);
        ::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor,
                                                               nullptr);
    }
    ::CloseHandle(token);
}

OwnerOnly::~OwnerOnly() {
    ::LocalFree(descriptor);
}

SECURITY_ATTRIBUTES* OwnerOnly::Attributes() {
    if (descriptor == nullptr) return nullptr;
    // Points into this object, which must outlive the pointer's use; FALSE keeps child processes
    // from inheriting the handle.
    attributes = SECURITY_ATTRIBUTES{sizeof attributes, descriptor, FALSE};
    return &attributes;
}

}  // namespace kw
