#include "support/Fork.h"

namespace kw {

// Windows has no fork(): a new process starts from scratch and shares no memory with its parent.
void RunInForkedChild(void (*)()) {}

}  // namespace kw
