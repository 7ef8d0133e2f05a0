#pragma once

// The limits the engine, the settings, the window and the command-line tool all check against. Here,
// below all of them, so that the settings (which do not link the engine) use the same names.

namespace kw {

// The longest simple, pattern and pronounceable password, and the most elements a pattern compiles to.
constexpr int MaxPasswordLength = 1024;

// The most passwords one list run (or one command-line call) makes.
constexpr int MaxPasswordCount = 2147483647;

}  // namespace kw
