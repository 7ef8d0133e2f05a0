#pragma once

namespace kw {

// Registers `hook` to run in the child after fork(), in the only thread the child has. Where processes are
// never forked (Windows) nothing is registered.
void RunInForkedChild(void (*hook)());

}  // namespace kw
