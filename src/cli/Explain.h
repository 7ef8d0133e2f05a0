#pragma once

#include <string>
#include <vector>

#include "engine/PatternElements.h"

namespace kw::cli {

// The compiled pattern as one line of JSON: a class is its placeholder ("a"), a literal character
// {"lit":"x"}, a set {"set":[members in normalised order]}.
std::string ExplainJson(const std::vector<TEBasePtr>& elements);

}  // namespace kw::cli
