#pragma once

// A random source for tests: every pool of the bank gets its own scripted stream of 32-bit values.

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "engine/CRND.h"
#include "support/RandomSource.h"

namespace kw::test {

// The smallest v for which Draw(min, max) gives `outcome`.
inline std::uint32_t ValueFor(std::uint32_t outcome, std::uint32_t min, std::uint32_t max) {
    const std::uint64_t width = static_cast<std::uint64_t>(max - min) + 1;
    const std::uint64_t scaled = static_cast<std::uint64_t>(outcome - min) << 32;
    return static_cast<std::uint32_t>((scaled + width - 1) / width);
}

// A value that DrawUniform(n) turns into `outcome` at once (n up to 2^30): the middle of the outcome's share,
// far from the few values it draws again for.
inline std::uint32_t UniformValueFor(std::uint32_t outcome, std::uint32_t n) {
    return static_cast<std::uint32_t>(
        ((static_cast<std::uint64_t>(outcome) << 32) + (std::uint64_t{1} << 31)) / n);
}

struct FakeStreams {
    std::array<std::deque<std::uint32_t>, RandomPoolCount> queued;  // per pool, in draw order
    std::uint32_t pad = 0;   // what a batch holds after its queue runs dry
    int opened = 0;          // sources opened so far (the n-th source serves pool n)
    std::vector<int> fills;  // fills per opened source, the proving fill included
    int failOpenAt = -1;     // the source with this number cannot be opened
    int failFillOf = -1;     // the source with this number fails ...
    int failFillAt = 0;      // ... at this fill (1 = the proving fill)

    // Queues values so that the pool's next draws over [min, max] give these outcomes.
    void Draws(int pool, std::uint32_t min, std::uint32_t max, const std::vector<std::uint32_t>& outcomes) {
        for (const auto o : outcomes) queued[static_cast<std::size_t>(pool)].push_back(ValueFor(o, min, max));
    }
    void Values(int pool, const std::vector<std::uint32_t>& values) {
        for (const auto v : values) queued[static_cast<std::size_t>(pool)].push_back(v);
    }
};

class FakeSource final : public RandomSource {
public:
    FakeSource(FakeStreams& s, int n) : streams(s), number(n) {}
    bool Fill(std::uint8_t* out, std::size_t n) override {
        const int fill = ++streams.fills[static_cast<std::size_t>(number)];
        if (number == streams.failFillOf && fill >= streams.failFillAt) return false;
        std::vector<std::uint32_t> batch(n / 4, streams.pad);
        if (fill > 1) {  // the proving fill at construction is never handed out
            auto& queue = streams.queued[static_cast<std::size_t>(number % RandomPoolCount)];
            for (auto& v : batch) {
                if (queue.empty()) break;
                v = queue.front();
                queue.pop_front();
            }
        }
        std::memcpy(out, batch.data(), n);
        return true;
    }

private:
    FakeStreams& streams;
    int number;
};

// Installs the fake for the lifetime of the object.
class FakeRandom {
public:
    FakeRandom()
        : guard_(ReplaceRandomSourceFactory([this]() -> std::unique_ptr<RandomSource> {
              const int n = streams.opened++;
              streams.fills.push_back(0);
              if (n == streams.failOpenAt) return nullptr;
              return std::make_unique<FakeSource>(streams, n);
          })) {}
    FakeRandom(const FakeRandom&) = delete;
    FakeRandom& operator=(const FakeRandom&) = delete;

    FakeStreams streams;

private:
    SeamGuard guard_;  // last: restores the factory before the streams go
};

}  // namespace kw::test
