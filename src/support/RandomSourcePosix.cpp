#include <cerrno>

#include <sys/random.h>

#include "support/RandomSourceSystem.h"

namespace kw {

namespace {

// The kernel's CSPRNG through getrandom(2): no file descriptor to keep, and it blocks only until the
// pool is first seeded at boot.
class KernelRandomSource final : public RandomSource {
public:
    bool Fill(std::uint8_t* out, std::size_t n) override {
        while (n > 0) {
            const ssize_t got = ::getrandom(out, n, 0);
            if (got < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            out += got;
            n -= static_cast<std::size_t>(got);
        }
        return true;
    }
};

}  // namespace

std::unique_ptr<RandomSource> OpenOperatingSystemSource() {
    // A zero-length request tells whether the kernel offers the call at all.
    if (::getrandom(nullptr, 0, GRND_NONBLOCK) < 0 && errno == ENOSYS) return nullptr;
    return std::make_unique<KernelRandomSource>();
}

}  // namespace kw
