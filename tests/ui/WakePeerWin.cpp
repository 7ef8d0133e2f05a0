/*
 * Plays the raw peer over a named pipe and reads the pipe's access list to see whom it admits.
 * Both the peer and the access check go through Open(), which waits out a busy pipe, and differ in
 * the rights they ask for. Waiting is done by peeking at the pipe every few milliseconds, since
 * the handle is opened for blocking calls and a plain read has no time limit.
 */
#include <windows.h>

#include <algorithm>
#include <vector>

#include "WakePeer.h"

namespace kw::test {

namespace {

std::wstring PipePath(const QString& address) {
    // The address is a bare pipe name here, not a file path: "kw" becomes \\.\pipe\kw.
    return (QStringLiteral("\\\\.\\pipe\\") + address).toStdWString();
}

HANDLE Open(const QString& address, DWORD access) {
    const std::wstring path = PipePath(address);
    // A pipe whose instances are all busy is still there: wait for one, as a real copy does.
    for (int attempt = 0; attempt < 50; ++attempt) {
        const HANDLE pipe = CreateFileW(path.c_str(), access, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (pipe != INVALID_HANDLE_VALUE || GetLastError() != ERROR_PIPE_BUSY) return pipe;
        // Returns early when an instance comes free, but another client can take it first, hence
        // the loop. Fifty waits of up to 200 ms bound it at about ten seconds.
        WaitNamedPipeW(path.c_str(), 200);
    }
    return INVALID_HANDLE_VALUE;
}

std::vector<BYTE> Query(HANDLE object, auto query) {
    DWORD size = 0;
    // Called with no buffer, the query fails but reports the size it needs; the second call fills
    // a buffer of that size. An empty result means failure, and the callers test for it.
    query(object, nullptr, 0, &size);
    std::vector<BYTE> bytes(size);
    if (!size || !query(object, bytes.data(), size, &size)) bytes.clear();
    return bytes;
}

}  // namespace

RawPeer::RawPeer(const QString& address)
    : handle_(reinterpret_cast<std::intptr_t>(Open(address, GENERIC_READ | GENERIC_WRITE))) {}

RawPeer::~RawPeer() {
    if (connected()) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool RawPeer::connected() const {
    return reinterpret_cast<HANDLE>(handle_) != INVALID_HANDLE_VALUE;
}

bool RawPeer::Send(const QByteArray& bytes) {
    DWORD written = 0;
    return bytes.isEmpty() || (WriteFile(reinterpret_cast<HANDLE>(handle_), bytes.constData(),
                                         static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                               written == static_cast<DWORD>(bytes.size()));
}

bool RawPeer::HungUp(int ms) {
    // A pipe the listener has closed fails every look into it.
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(ms);
    for (;;) {
        DWORD available = 0;
        if (!PeekNamedPipe(reinterpret_cast<HANDLE>(handle_), nullptr, 0, nullptr, &available, nullptr))
            return true;
        // Checked after the look, so even a limit of 0 ms looks once.
        if (GetTickCount64() >= end) return false;
        Sleep(5);
    }
}

QByteArray RawPeer::ReadLine(int ms) {
    const auto pipe = reinterpret_cast<HANDLE>(handle_);
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(ms);
    QByteArray line;
    while (!line.endsWith('\n')) {
        // Looked into first: a read of the peer's own pipe would wait without a bound.
        DWORD available = 0;
        if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) break;
        if (available == 0) {
            if (GetTickCount64() >= end) break;
            Sleep(5);
            continue;
        }
        char buffer[256];
        DWORD got = 0;
        // Asks for no more than the peek saw, so the read finds its bytes waiting: 600 available
        // bytes are taken as 256, 256 and 88.
        if (!ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer), &got, nullptr) || got == 0)
            break;
        line.append(buffer, static_cast<qsizetype>(got));
    }
    return line;
}

testing::AssertionResult OnlyItsUserMayConnect(const QString& address) {
    // READ_CONTROL is the right to read the security descriptor; no data passes through this
    // handle.
    const HANDLE pipe = Open(address, READ_CONTROL);
    if (pipe == INVALID_HANDLE_VALUE)
        return testing::AssertionFailure() << "cannot open the pipe: error " << GetLastError();
    const std::vector<BYTE> descriptor = Query(pipe, [](HANDLE h, BYTE* data, DWORD size, DWORD* needed) {
        return GetKernelObjectSecurity(h, DACL_SECURITY_INFORMATION, data, size, needed);
    });
    CloseHandle(pipe);
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    const std::vector<BYTE> user = Query(token, [](HANDLE h, BYTE* data, DWORD size, DWORD* needed) {
        return GetTokenInformation(h, TokenUser, data, size, needed);
    });
    CloseHandle(token);
    if (descriptor.empty() || user.empty()) return testing::AssertionFailure() << "no security descriptor";

    BOOL present = FALSE, defaulted = FALSE;
    ACL* acl = nullptr;
    auto* sd = const_cast<BYTE*>(descriptor.data());
    // Windows lets everybody in when the list is absent or null, so both cases fail here. The list
    // lies inside the descriptor's bytes, which must outlive the loop below.
    if (!GetSecurityDescriptorDacl(sd, &present, &acl, &defaulted) || !present || !acl)
        return testing::AssertionFailure() << "no access list: anybody may connect";
    ACL_SIZE_INFORMATION sizes{};
    GetAclInformation(acl, &sizes, sizeof sizes, AclSizeInformation);
    // The SID this points to lies in the same buffer, so `user` has to stay alive as well.
    const PSID self = reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid;
    for (DWORD i = 0; i < sizes.AceCount; ++i) {
        void* ace = nullptr;
        GetAce(acl, i, &ace);
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
        if (allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
        // The account's SID is stored inline in the entry, beginning at SidStart, so that field's
        // address is the SID.
        if (!EqualSid(const_cast<DWORD*>(&allowed->SidStart), self))
            return testing::AssertionFailure() << "entry " << i << " admits another account";
    }
    if (sizes.AceCount == 0) return testing::AssertionFailure() << "an empty access list";
    return testing::AssertionSuccess();
}

void LeaveWhatAKilledCopyLeaves(const QString&) {}  // a pipe ends with the last process holding it

bool SomethingIsLeftAt(const QString& address) {
    // Only "file not found" proves that no pipe is there; a timeout means one exists with its
    // instances busy. The wait is 1 ms because 0 would select the pipe's own default timeout.
    return WaitNamedPipeW(PipePath(address).c_str(), 1) || GetLastError() != ERROR_FILE_NOT_FOUND;
}

}  // namespace kw::test
