/*
 * Declares the call that gives back memory not in use.
 */
#pragma once

namespace kw {
void TrimWorkingSet();
}
