/*
 * Finds embedded resources through one process-wide lookup function. Installing overwrites that
 * slot, while the seam guard swaps it and later puts the old one back. RequireResource builds on
 * FindResource and turns an absent result into an exception.
 */
#include "support/Resources.h"

#include <string>
#include <utility>

#include "support/Error.h"

namespace kw {

namespace {

ResourceLookup& InstalledLookup() {
    // Built on the first call, so a lookup can be installed even during another file's static
    // initialisation.
    static ResourceLookup lookup;
    return lookup;
}

}  // namespace

void InstallResourceLookup(ResourceLookup lookup) {
    InstalledLookup() = std::move(lookup);
}

SeamGuard ReplaceResourceLookup(ResourceLookup lookup) {
    return SeamGuard(InstalledLookup(), std::move(lookup));
}

std::optional<std::string_view> FindResource(std::u16string_view type, std::u16string_view name) {
    const auto& lookup = InstalledLookup();
    // Calling an empty std::function would throw std::bad_function_call.
    if (!lookup) return std::nullopt;
    return lookup(type, name);
}

std::string_view RequireResource(std::u16string_view type, std::u16string_view name) {
    if (auto bytes = FindResource(type, name)) return *bytes;
    std::u16string message = u"The program's resource ";
    message.append(type).append(u"/").append(name).append(u" is missing.");
    throw Exception(std::move(message));
}

}  // namespace kw
