// Any bytes as an executable file: finding the version block in it, reading the block and querying its
// values must neither crash nor read out of bounds. The same bytes are also queried as a bare block.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "FuzzTarget.h"
#include "support/Error.h"
#include "support/Utils.h"
#include "support/UtilsVersionBlock.h"

namespace {

// One in-memory file, rewritten for every input.
int MemoryFile() {
    static const int fd = [] {
        const int created = memfd_create("kw_version_fuzz", 0);
        if (created < 0) std::abort();
        return created;
    }();
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> block(data, size);
    for (std::u16string_view path :
         {u"\\", u"\\VarFileInfo\\Translation", u"\\StringFileInfo\\040904E4\\FileVersion"})
        if (const auto value = kw::QueryVersionValue(block, path)) (void)kw::VersionText(value->bytes);

    const int fd = MemoryFile();
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    try {
        const kw::VersionInfo info(std::u16string(path.begin(), path.end()));
        if (info.IsValid() && info.TranslationCount() > 0) {
            (void)info.GetValue(info.GetTranslation(info.TranslationCount() - 1), u"FileVersion");
            (void)info.GetValue(info.GetTranslation(0), u"ProductName");
        }
    } catch (const kw::Exception&) {
        // Unreadable blocks are reported this way.
    }
    return 0;
}
