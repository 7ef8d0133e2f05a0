/*
 * Answers resource requests from the files compiled into the program: a linear search by type and
 * name, ignoring ASCII case, gives a view of the file's own bytes, or nullopt when none matches.
 */
#include "localization/EmbeddedResources.h"

#include "localization/EmbeddedResourcesTable.h"
#include "support/StringHelpers.h"

namespace kw {

ResourceLookup EmbeddedResourceLookup() {
    return [](std::u16string_view type, std::u16string_view name) -> std::optional<std::string_view> {
        for (std::size_t i = 0; i < embedded::kFileCount; ++i) {
            const auto& file = embedded::kFiles[i];
            if (EqualsIgnoreAsciiCase(file.type, type) && EqualsIgnoreAsciiCase(file.name, name))
                return std::string_view(reinterpret_cast<const char*>(file.data), file.size);
        }
        return std::nullopt;
    };
}

}  // namespace kw
