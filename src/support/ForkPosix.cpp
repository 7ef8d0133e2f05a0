/*
 * Hands the hook to pthread_atfork as its child handler only.
 */
#include <pthread.h>

#include "support/Fork.h"

namespace kw {

void RunInForkedChild(void (*hook)()) {
    ::pthread_atfork(nullptr, nullptr, hook);
}

}  // namespace kw
