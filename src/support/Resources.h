#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "support/Seam.h"

namespace kw {

// The program's embedded resources (language files, help pages, pictures) are reached through one lookup
// that the program installs at start-up: the window serves them from its Qt resources, the command-line
// tool from generated sources, tests from their fixtures. The bytes returned must stay valid until another
// lookup is installed. Types and names compare without regard to ASCII case ("LANG", "HELP_0409").
using ResourceLookup =
    std::function<std::optional<std::string_view>(std::u16string_view type, std::u16string_view name)>;

// The program's start-up hook (support/Seam.h): installs the lookup for the run; an empty function removes
// it, after which no resource is found.
void InstallResourceLookup(ResourceLookup lookup);
// The test seam: the lookup while the guard lasts.
SeamGuard ReplaceResourceLookup(ResourceLookup lookup);

// The bytes of a resource, or nothing when it is absent (or no lookup is installed).
std::optional<std::string_view> FindResource(std::u16string_view type, std::u16string_view name);

// The bytes of a resource the program cannot run without; raises kw::Exception naming it when absent.
std::string_view RequireResource(std::u16string_view type, std::u16string_view name);

}  // namespace kw
