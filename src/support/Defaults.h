#pragma once

#include <string_view>

namespace kw {

// The exclusion text the pages start with: characters that are easily confused with each other.
inline constexpr std::u16string_view DefaultExcludedSymbols = u"!i0Oo1l|.,'`";

}  // namespace kw
