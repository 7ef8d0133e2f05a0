// Passwords per second of each generation method, into an in-memory list, from the kernel's CSPRNG.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/PasswordGenerator.h"
#include "support/RandomSource.h"

namespace {

struct MemoryList final : kw::StringList {
    void Clear() override { lines.clear(); }
    void Append(std::u16string_view line) override { lines.emplace_back(line); }
    void BeginUpdate() override {}
    void EndUpdate() override {}
    std::vector<std::u16string> lines;
};

constexpr unsigned Batch = 100000;

template <typename Make>
void RunBatches(benchmark::State& state, Make&& make) {
    kw::PasswordGenerator generator;
    MemoryList list;
    list.lines.reserve(Batch);
    for (auto _ : state) {
        make(generator, list);
        benchmark::DoNotOptimize(list.lines.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * Batch);
}

// The floor under every method: the kernel's CSPRNG in the pools' 4 KiB refills. A 16-character simple
// password takes 47 draws, 188 bytes of it.
void KernelRandom4KiB(benchmark::State& state) {
    auto source = kw::OpenSystemRandomSource();
    std::vector<std::uint8_t> batch(4096);
    for (auto _ : state) {
        source->Fill(batch.data(), batch.size());
        benchmark::DoNotOptimize(batch.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 4096);
}
BENCHMARK(KernelRandom4KiB);

void SimpleLength16(benchmark::State& state) {
    RunBatches(state, [](auto& g, auto& list) { g.GenerateSimple(16, true, true, true, true, u"", &list, Batch); });
}
BENCHMARK(SimpleLength16)->Unit(benchmark::kMillisecond);

void Pattern(benchmark::State& state, std::u16string pattern, bool shuffle) {
    RunBatches(state, [&](auto& g, auto& list) { g.GenerateByPattern(pattern, u"", shuffle, &list, Batch); });
}
BENCHMARK_CAPTURE(Pattern, SetOfFourClasses16, u"{aAd$}[16]", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pattern, LettersDigitsShuffled, uR"(a[2]d[10]\p)", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pattern, UpperDigitsInOrder, u"A[3]d[4]", false)->Unit(benchmark::kMillisecond);

void Pronounceable(benchmark::State& state, int length, int caseMode, bool substitute, bool multi) {
    RunBatches(state, [&](auto& g, auto& list) {
        g.GeneratePronounceable(length, caseMode, substitute, multi, &list, Batch);
    });
}
BENCHMARK_CAPTURE(Pronounceable, Lower8, 8, kw::Lower, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pronounceable, Lower16, 16, kw::Lower, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pronounceable, Mixed8, 8, kw::Mixed, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pronounceable, Mixed16, 16, kw::Mixed, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pronounceable, Single8, 8, kw::Lower, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pronounceable, Single16, 16, kw::Lower, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pronounceable, Multi8, 8, kw::Lower, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pronounceable, Multi16, 16, kw::Lower, true, true)->Unit(benchmark::kMillisecond);

// The whole job a user starts from the list page: a fresh list of a million passwords.
void FillMillionList(benchmark::State& state) {
    kw::PasswordGenerator generator;
    for (auto _ : state) {
        MemoryList list;
        generator.GenerateSimple(16, true, true, true, true, u"", &list, 1000000);
        benchmark::DoNotOptimize(list.lines.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1000000);
}
BENCHMARK(FillMillionList)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
