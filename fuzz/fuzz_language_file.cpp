// Any bytes as the English language file (the other languages get a minimal valid file): loading the list,
// selecting and looking texts up must neither crash nor read out of bounds.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzTarget.h"
#include "localization/Language.h"
#include "support/Error.h"
#include "support/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // "[LANGUAGE]" CR LF "name=x", UTF-16LE.
    static constexpr char kOther[] = "[\0L\0A\0N\0G\0U\0A\0G\0E\0]\0\r\0\n\0n\0a\0m\0e\0=\0x\0";
    const kw::SeamGuard lookup =
        kw::ReplaceResourceLookup([bytes](std::u16string_view type, std::u16string_view name) {
            if (type != u"LANG") return std::optional<std::string_view>();
            return std::optional<std::string_view>(
                name == u"1033" ? bytes : std::string_view(kOther, sizeof kOther - 1));
        });
    kw::Language store;
    store.SelectLanguage(1033);
    for (std::int32_t id : {0, 101, 213, 312, 5000}) {
        (void)store.GetString(id);
        (void)store.GetString(id, u"default");
    }
    store.SelectLanguage(1049);
    (void)store.GetString(5000);
    return 0;
}
