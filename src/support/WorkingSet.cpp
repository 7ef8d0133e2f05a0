/*
 * Returns the heap's free memory to the system through glibc.
 */
#include "support/WorkingSet.h"

#include <malloc.h>

namespace kw {

void TrimWorkingSet() {
    ::malloc_trim(0);
}

}  // namespace kw
