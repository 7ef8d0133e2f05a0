// Time to compute the entropy of a configuration: the window does it on every change of a parameter.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Entropy.h"
#include "engine/PasswordGenerator.h"

namespace {

void Pattern(benchmark::State& state, std::u16string pattern, bool shuffle) {
    for (auto _ : state) benchmark::DoNotOptimize(kw::EntropyOfPattern(pattern, u"", shuffle));
}
// 1024 elements, the most a pattern compiles to.
BENCHMARK_CAPTURE(Pattern, Simple1024, u"{aAd$}[1024]", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pattern, Mixed1024Shuffled, uR"({aAd$}[256]a[256]{dh}[256]\x[255]$)", true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pattern, Short, u"A[3]d[4]", false)->Unit(benchmark::kMillisecond);

void Pronounceable(benchmark::State& state, int length, int caseMode, bool substitute, bool multi) {
    for (auto _ : state)
        benchmark::DoNotOptimize(kw::EntropyOfPronounceable(length, caseMode, substitute, multi));
}
BENCHMARK_CAPTURE(Pronounceable, Lower8, 8, kw::Lower, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pronounceable, Lower1024, 1024, kw::Lower, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pronounceable, Single1024, 1024, kw::Mixed, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pronounceable, Multi1024, 1024, kw::Lower, true, true)->Unit(benchmark::kMillisecond);

// A case and separator seen before are looked up; a new one reads the whole word list once.
void Passphrase(benchmark::State& state, bool newSeparatorEachTime) {
    char16_t next = 0x4E00;
    for (auto _ : state) {
        const kw::PassphraseOptions options{6, std::u16string(1, newSeparatorEachTime ? next++ : u' '), 0,
                                            true};
        benchmark::DoNotOptimize(kw::EntropyOfPassphrase(options));
    }
}
BENCHMARK_CAPTURE(Passphrase, SeenBefore, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Passphrase, NewSeparator, true)->Unit(benchmark::kMillisecond);

}  // namespace
