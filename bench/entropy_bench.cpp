// Time to compute the entropy of a configuration: the window does it on every change of a parameter.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Entropy.h"
#include "engine/PasswordGenerator.h"
#include "support/WordListFile.h"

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

// The largest own list: a file of the most bytes allowed, five letters a word, about 700,000 words.
std::string LargestOwnList() {
    std::string bytes;
    for (int n = 0; bytes.size() + 6 <= kw::MaxWordListFileBytes; ++n) {
        for (int k = 0, rest = n; k < 5; ++k, rest /= 26) bytes += static_cast<char>('a' + rest % 26);
        bytes += '\n';
    }
    return bytes;
}

void OwnListLoad(benchmark::State& state) {
    const std::string bytes = LargestOwnList();
    for (auto _ : state) benchmark::DoNotOptimize(kw::ParseWordList(bytes, u" "));
}
BENCHMARK(OwnListLoad)->Unit(benchmark::kMillisecond);

// What the window waits for when the separator changes with the largest own list chosen.
void OwnListNewSeparator(benchmark::State& state) {
    kw::PassphraseOptions options{6, u" ", 0, true};
    options.ownList = kw::ParseWordList(LargestOwnList(), u"").list;
    char16_t next = 0x4E00;
    for (auto _ : state) {
        options.separator = std::u16string(1, next++);
        benchmark::DoNotOptimize(kw::EntropyOfPassphrase(options));
    }
}
BENCHMARK(OwnListNewSeparator)->Unit(benchmark::kMillisecond);

}  // namespace
