#pragma once

namespace kw {

// The owner of the engine's process-wide state: the bank RandomPools and ActiveCharSets. It builds the
// RandomPoolCount pools (all or none) and empties ActiveCharSets when it is created and again when it goes,
// and it refuses to exist twice, because two owners would refill and delete each other's pools. A child made
// by fork() drops every value the pools hold, so it never repeats what the parent draws next.
class EngineState {
public:
    EngineState();  // raises the program's exception when another one is alive, or 5001 / 5002
    ~EngineState();
    EngineState(const EngineState&) = delete;
    EngineState& operator=(const EngineState&) = delete;
};

}  // namespace kw
