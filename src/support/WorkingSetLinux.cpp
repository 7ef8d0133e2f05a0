#include "support/WorkingSet.h"

#include <malloc.h>

namespace kw {

// glibc gives the heap's free pages back to the system.
void TrimWorkingSet() {
    ::malloc_trim(0);
}

}  // namespace kw
