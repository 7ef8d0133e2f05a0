#include "support/RandomSource.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "support/Fork.h"
#include "support/RandomSourceSystem.h"

namespace kw {

bool OpenDefaultKeyset(const std::function<KeysetAttempt(bool makeNew)>& attempt) {
    switch (attempt(false)) {
        case KeysetAttempt::Opened:
            return true;
        case KeysetAttempt::NoKeyset:
            break;
        case KeysetAttempt::Exists:
        case KeysetAttempt::Failed:
            return false;
    }
    switch (attempt(true)) {
        case KeysetAttempt::Opened:
            return true;
        case KeysetAttempt::Exists:
            return attempt(false) == KeysetAttempt::Opened;
        case KeysetAttempt::NoKeyset:
        case KeysetAttempt::Failed:
            return false;
    }
    return false;
}

namespace {

RandomSourceFactory& Factory() {
    static RandomSourceFactory factory;
    return factory;
}

// Counts the forks this process descends from; a prefetcher started under another count belongs to an
// ancestor.
std::atomic<unsigned> forkGeneration{0};

void CountForkInChild() {
    forkGeneration.fetch_add(1, std::memory_order_relaxed);
}

void Wipe(std::vector<std::uint8_t>& bytes) {
    // Through a volatile pointer, so that wiping memory about to be freed is not optimised away.
    volatile std::uint8_t* p = bytes.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) p[i] = 0;
}

// Every source OpenSystemRandomSource opens reads the same prefetched stream of kernel bytes: one
// background thread serves the whole bank of pools, and it ends when the last of them closes.
class SharedSystemSource final : public RandomSource {
public:
    explicit SharedSystemSource(std::shared_ptr<PrefetchingRandomSource> s) : stream(std::move(s)) {}
    bool Fill(std::uint8_t* out, std::size_t n) override { return stream->Fill(out, n); }

private:
    std::shared_ptr<PrefetchingRandomSource> stream;
};

}  // namespace

struct PrefetchingRandomSource::Worker {
    std::mutex mutex;
    std::condition_variable changed;  // a chunk changed state, or stop was set
    bool stop = false;
    std::thread thread;
};

PrefetchingRandomSource::PrefetchingRandomSource(std::unique_ptr<RandomSource> source, std::size_t chunkSize,
                                                 std::size_t chunks)
    : inner(std::move(source)),
      chunkBytes(std::max<std::size_t>(chunkSize, 1)),
      chunkCount(std::max<std::size_t>(chunks, 2)),
      states(chunkCount, ChunkState::Empty) {
    static std::once_flag atfork;
    std::call_once(atfork, [] { RunInForkedChild(CountForkInChild); });
}

PrefetchingRandomSource::~PrefetchingRandomSource() {
    if (worker != nullptr && generation == forkGeneration.load(std::memory_order_relaxed)) {
        {
            const std::lock_guard lock(worker->mutex);
            worker->stop = true;
        }
        worker->changed.notify_all();
        worker->thread.join();
        delete worker;
    }
    // In a child the parent's worker is left as it is: its thread is gone and its lock and condition
    // may be in any state, so it is neither joined nor destroyed.
    Wipe(storage);
}

bool PrefetchingRandomSource::Start() {
    if (storage.empty()) storage.resize(chunkBytes * chunkCount);
    generation = forkGeneration.load(std::memory_order_relaxed);
    auto fresh = std::make_unique<Worker>();
    Worker* w = fresh.get();
    try {
        fresh->thread = std::thread([this, w] { Produce(*w); });
    } catch (const std::system_error&) {
        std::vector<std::uint8_t>().swap(storage);
        return false;
    }
    worker = fresh.release();
    return true;
}

void PrefetchingRandomSource::Produce(Worker& w) {
    std::unique_lock lock(w.mutex);
    for (;;) {
        w.changed.wait(lock, [&] { return w.stop || states[produceAt] == ChunkState::Empty; });
        if (w.stop) return;
        const std::size_t at = produceAt;
        lock.unlock();
        const bool ok = inner->Fill(Chunk(at), chunkBytes);
        lock.lock();
        states[at] = ok ? ChunkState::Ready : ChunkState::Failed;
        w.changed.notify_all();
        if (!ok) return;  // nothing after a failure is handed out
        produceAt = (at + 1) % chunkCount;
    }
}

void PrefetchingRandomSource::DropAll() {
    Wipe(storage);
    std::fill(states.begin(), states.end(), ChunkState::Empty);
    produceAt = consumeAt = offset = 0;
    holding = false;
}

bool PrefetchingRandomSource::Fill(std::uint8_t* out, std::size_t n) {
    if (failed) return false;
    if (worker != nullptr && generation != forkGeneration.load(std::memory_order_relaxed)) {
        // A child after fork(): the bytes fetched so far are the parent's, and so is the worker.
        worker = nullptr;
        DropAll();
    }
    if (worker == nullptr && !threadless && direct >= chunkBytes * chunkCount && !Start()) threadless = true;
    if (worker == nullptr) {
        if (!inner->Fill(out, n)) {
            failed = true;
            return false;
        }
        direct += n;
        return true;
    }
    while (n > 0) {
        if (!holding) {
            std::unique_lock lock(worker->mutex);
            worker->changed.wait(lock, [&] { return states[consumeAt] != ChunkState::Empty; });
            if (states[consumeAt] == ChunkState::Failed) {
                failed = true;
                return false;
            }
            holding = true;
        }
        const std::size_t take = std::min(n, chunkBytes - offset);
        std::memcpy(out, Chunk(consumeAt) + offset, take);
        out += take;
        n -= take;
        offset += take;
        if (offset == chunkBytes) {
            {
                const std::lock_guard lock(worker->mutex);
                states[consumeAt] = ChunkState::Empty;
            }
            worker->changed.notify_all();
            consumeAt = (consumeAt + 1) % chunkCount;
            offset = 0;
            holding = false;
        }
    }
    return true;
}

std::unique_ptr<RandomSource> OpenSystemRandomSource() {
    // Opened every time, so that a source that cannot be opened is reported by every pool.
    std::unique_ptr<RandomSource> opened = OpenOperatingSystemSource();
    if (!opened) return nullptr;
    // Never destroyed: a source may close during static destruction.
    static auto* const mutex = new std::mutex;
    static auto* const shared = new std::weak_ptr<PrefetchingRandomSource>;
    const std::lock_guard lock(*mutex);
    std::shared_ptr<PrefetchingRandomSource> stream = shared->lock();
    if (!stream) {
        stream = std::make_shared<PrefetchingRandomSource>(std::move(opened));
        *shared = stream;
    }
    return std::make_unique<SharedSystemSource>(std::move(stream));
}

std::unique_ptr<RandomSource> OpenRandomSource() {
    if (const auto& factory = Factory()) return factory();
    return OpenSystemRandomSource();
}

SeamGuard ReplaceRandomSourceFactory(RandomSourceFactory factory) {
    return SeamGuard(Factory(), std::move(factory));
}

}  // namespace kw
