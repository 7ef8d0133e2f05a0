#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/PatternElements.h"

namespace kw {

// The compiled pattern as one line of JSON. Every element, members of sets included, is an object saying
// what it is, a class {"class":"a"}, a literal character {"lit":"x"} or a set {"set":[members in
// normalised order]}, with the entropy of the character it produces on its own: "bits" (Shannon) and
// "min_bits" (min-entropy), to four decimals.
std::string ExplainJson(const std::vector<TEBasePtr>& elements, std::u16string_view exclusion);

}  // namespace kw
