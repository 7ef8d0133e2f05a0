#pragma once

#include <cstdint>

namespace kw {

// The user's interface language as a Windows-style 16-bit language identifier (1033 for en-US).
std::uint16_t UserDefaultUILanguage();

// Tests fix the answer; 0 restores the real lookup.
void OverrideUserDefaultUILanguage(std::uint16_t langId);

}  // namespace kw
