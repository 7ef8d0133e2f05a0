#pragma once

namespace kw {

// The letter case of pronounceable passwords, as the window's radio buttons, keywright-cli's --case and
// the settings file's SymbCase store it. Here, below the engine and the settings, so both name the same
// values.
enum PronounceableCase : int { Lower = 0, Upper = 1, Mixed = 2 };

}  // namespace kw
