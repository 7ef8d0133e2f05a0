#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "support/Seam.h"

namespace kw {

// An opened source of cryptographically secure random bytes.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Fills all n bytes; false when the source fails.
    virtual bool Fill(std::uint8_t* out, std::size_t n) = 0;
};

// Opens the operating system's source; null when it cannot be opened.
std::unique_ptr<RandomSource> OpenRandomSource();

// Replaces what OpenRandomSource opens while the guard lasts (tests feed exact bytes this way). An empty
// factory gives the operating system's source.
using RandomSourceFactory = std::function<std::unique_ptr<RandomSource>()>;
SeamGuard ReplaceRandomSourceFactory(RandomSourceFactory factory);

// The operating system's source itself, whatever factory is installed. Every source it opens reads one
// shared stream that a background thread fetches ahead from the kernel (PrefetchingRandomSource), so
// that making passwords and the kernel's work overlap on two cores.
std::unique_ptr<RandomSource> OpenSystemRandomSource();

// Reads another source ahead on a background thread, `chunks` blocks of `chunkSize` bytes at a time, and
// hands its bytes out in exactly the order that source produced them. Until the caller has read as much as
// those blocks hold, Fill reads the source itself and no thread runs: a program that makes a few passwords
// never starts one (nor when no thread can be had). A failure of that source is
// reported by the Fill that reaches it and by every Fill after it. Fill is for one thread at a time.
// After fork() the child drops every byte fetched before the fork (the thread does not survive it
// either) and fetches anew, so parent and child never hand out the same bytes.
class PrefetchingRandomSource final : public RandomSource {
public:
    explicit PrefetchingRandomSource(std::unique_ptr<RandomSource> source, std::size_t chunkSize = 64 * 1024,
                                     std::size_t chunks = 4);
    ~PrefetchingRandomSource() override;
    PrefetchingRandomSource(const PrefetchingRandomSource&) = delete;
    PrefetchingRandomSource& operator=(const PrefetchingRandomSource&) = delete;

    bool Fill(std::uint8_t* out, std::size_t n) override;

private:
    struct Worker;
    enum class ChunkState : std::uint8_t { Empty, Ready, Failed };

    bool Start();
    void Produce(Worker& worker);
    void DropAll();
    std::uint8_t* Chunk(std::size_t i) { return storage.data() + i * chunkBytes; }

    std::unique_ptr<RandomSource> inner;
    const std::size_t chunkBytes;
    const std::size_t chunkCount;
    std::vector<std::uint8_t> storage;
    std::vector<ChunkState> states;  // guarded by the worker's mutex
    std::size_t produceAt = 0;       // the producer's next chunk (producer only)
    std::size_t consumeAt = 0;       // the consumer's chunk
    std::size_t offset = 0;          // bytes of the consumer's chunk already handed out
    std::size_t direct = 0;          // bytes read from the source itself, before the worker started
    bool threadless = false;         // no worker could be started; the source is read directly
    bool holding = false;            // the consumer's chunk is Ready and being read
    bool failed = false;             // a Fill has reached a failed chunk
    unsigned generation = 0;         // the fork generation the worker was started in
    Worker* worker = nullptr;        // left behind, never touched, in a child after fork()
};

}  // namespace kw
