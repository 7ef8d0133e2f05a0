#pragma once

#include "support/Resources.h"

namespace kw {

// A lookup over the shipped language files compiled into the program (library kw_resources), for
// programs without the Qt resources of the window, such as the command-line tool.
ResourceLookup EmbeddedResourceLookup();

// Installs EmbeddedResourceLookup() as the program's resource lookup.
void InstallEmbeddedResources();

}  // namespace kw
