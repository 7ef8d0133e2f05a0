/*
 * Creates and destroys the process-wide random pools and active character sets through the
 * lifetime of one EngineState. The `alive` flag is claimed before any shared state is touched and
 * given up only after that state is gone, so a new owner can never overlap the old one's cleanup.
 */
#include "engine/PasswordGeneratorState.h"

#include <atomic>
#include <mutex>

#include "engine/CRND.h"
#include "engine/PatternElements.h"
#include "support/Error.h"
#include "support/Fork.h"

namespace kw {

namespace {

std::atomic<bool> alive{false};

void DeletePools() {
    for (auto& pool : RandomPools) {
        delete pool;
        pool = nullptr;
    }
}

void ClearActiveCharSets() {
    for (auto& set : ActiveCharSets) set.clear();
}

// Runs in the child after fork(): the only thread there is the one that forked.
void DropPoolValuesInChild() {
    for (CryptoRandomizer* pool : RandomPools)
        if (pool != nullptr) pool->DropBuffered();
}

}  // namespace

EngineState::EngineState() {
    if (alive.exchange(true))
        throw Exception(
            std::string_view("ERROR: a second PasswordGenerator was created while another one is alive; only "
                             "one may exist at a time."));
    static std::once_flag atfork;
    std::call_once(atfork, [] { RunInForkedChild(DropPoolValuesInChild); });
    ClearActiveCharSets();
    try {
        for (auto& pool : RandomPools) pool = new CryptoRandomizer;
    } catch (...) {
        // The bank is all or nothing.
        DeletePools();
        // The destructor does not run for an object whose constructor throws, so without this
        // reset every later EngineState would be refused.
        alive = false;
        throw;
    }
}

EngineState::~EngineState() {
    DeletePools();
    ClearActiveCharSets();
    alive = false;
}

}  // namespace kw
