#pragma once

#include "support/Resources.h"

namespace kw {

// A lookup over the shipped language files compiled into the program (library kw_resources), for
// programs without the Qt resources of the window; tests put it in place with ReplaceResourceLookup.
ResourceLookup EmbeddedResourceLookup();

}  // namespace kw
