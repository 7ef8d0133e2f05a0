/*
 * Gets random bytes from the Windows CryptoAPI. The opening function lets OpenDefaultKeyset drive
 * the attempts to acquire a provider and maps each result to a KeysetAttempt. On success the
 * handle passes to a source object, which owns it from then on and releases it once.
 */
#include <windows.h>

#include <wincrypt.h>

#include <algorithm>

#include "support/RandomSourceSystem.h"

namespace kw {

namespace {

// The CryptoAPI's default provider. After a failed read the context is released and every later read
// fails too: nothing weaker ever stands in for it.
class CryptoApiRandomSource final : public RandomSource {
public:
    explicit CryptoApiRandomSource(HCRYPTPROV p) : provider(p) {}
    ~CryptoApiRandomSource() override { Release(); }
    CryptoApiRandomSource(const CryptoApiRandomSource&) = delete;
    CryptoApiRandomSource& operator=(const CryptoApiRandomSource&) = delete;

    // When this returns false, earlier pieces may already have been written to `out`, so its
    // content must not be used. A request for zero bytes succeeds even after the provider was
    // released.
    bool Fill(std::uint8_t* out, std::size_t n) override {
        while (n > 0) {
            if (provider == 0) return false;
            // CryptGenRandom takes a DWORD length, so a 3 GiB request is served as three calls of
            // 1 GiB.
            const DWORD take = static_cast<DWORD>(std::min<std::size_t>(n, 1u << 30));
            if (!::CryptGenRandom(provider, take, out)) {
                Release();
                return false;
            }
            out += take;
            n -= take;
        }
        return true;
    }

private:
    void Release() {
        if (provider != 0) ::CryptReleaseContext(provider, 0);
        // Zero marks the handle as gone, so the destructor does not release it again after a
        // failed read.
        provider = 0;
    }

    HCRYPTPROV provider;
};

}  // namespace

std::unique_ptr<RandomSource> OpenOperatingSystemSource() {
    HCRYPTPROV provider = 0;
    const bool opened = OpenDefaultKeyset([&provider](bool makeNew) {
        if (::CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, makeNew ? CRYPT_NEWKEYSET : 0))
            return KeysetAttempt::Opened;
        // The NTE_ codes are typed HRESULT while GetLastError gives a DWORD; the cast makes the
        // case labels compare alike.
        switch (static_cast<HRESULT>(::GetLastError())) {
            case NTE_BAD_KEYSET:
                return KeysetAttempt::NoKeyset;
            case NTE_EXISTS:
                return KeysetAttempt::Exists;
            default:
                return KeysetAttempt::Failed;
        }
    });
    if (!opened) return nullptr;
    return std::make_unique<CryptoApiRandomSource>(provider);
}

}  // namespace kw
