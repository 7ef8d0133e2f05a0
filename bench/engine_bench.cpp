// Passwords per second of each generation method, into an in-memory list, from the kernel's CSPRNG.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/PasswordGenerator.h"
#include "support/LineStore.h"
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

// The pools' 4 KiB refills from the system source. Its bytes are fetched ahead on a background thread,
// so this is the hand-off; the kernel's own speed shows as that thread's time. A 16-character simple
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
    RunBatches(state,
               [](auto& g, auto& list) { g.GenerateSimple(16, true, true, true, true, u"", &list, Batch); });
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

// Compare with Pronounceable/Lower8 and Lower16 (docs/benchmarks.md gives the ratio).
void Passphrase(benchmark::State& state, int words, const char16_t* separator, int wordCase, bool digit) {
    const kw::PassphraseOptions options{words, separator, wordCase, digit};
    RunBatches(state, [&](auto& g, auto& list) { g.GeneratePassphrase(options, &list, Batch); });
}

// Passphrases against pronounceable words by where the lines go: nowhere but the last line (the making
// alone), or the List page's compact storage. Six words are about 45 characters against 8 letters, so
// storing them costs more per password.
struct LastLine final : kw::StringList {
    void Clear() override {}
    void Append(std::u16string_view line) override { last.assign(line); }
    void BeginUpdate() override {}
    void EndUpdate() override {}
    std::u16string last;
};
struct StoredLines final : kw::StringList {
    void Clear() override { store.Clear(); }
    void Append(std::u16string_view line) override { store.Append(line); }
    void BeginUpdate() override {}
    void EndUpdate() override {}
    kw::LineStore store;
};
template <typename List>
void Versus(benchmark::State& state, bool passphrase) {
    kw::PasswordGenerator generator;
    List list;
    for (auto _ : state) {
        if (passphrase)
            generator.GeneratePassphrase({6, u" ", kw::PassphraseLower, false}, &list, Batch);
        else
            generator.GeneratePronounceable(8, kw::Lower, false, false, &list, Batch);
        benchmark::DoNotOptimize(&list);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * Batch);
}
void MakingOnly(benchmark::State& state, bool passphrase) {
    Versus<LastLine>(state, passphrase);
}
void IntoLineStore(benchmark::State& state, bool passphrase) {
    Versus<StoredLines>(state, passphrase);
}
BENCHMARK_CAPTURE(MakingOnly, Pronounceable8, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MakingOnly, Passphrase6, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IntoLineStore, Pronounceable8, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IntoLineStore, Passphrase6, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Passphrase, Words6, 6, u" ", kw::PassphraseLower, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Passphrase, Words6TitleDigit, 6, u"-", kw::PassphraseTitle, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Passphrase, Words20, 20, u" ", kw::PassphraseLower, false)->Unit(benchmark::kMillisecond);

// Compiling the largest texts the pattern box takes (32,767 characters): sets of thousands of members
// repeated 1024 times share one member list, so none of these may take long or much memory.
std::u16string Characters(char32_t first, int count) {
    std::u16string text;
    for (char32_t c = first; c < first + static_cast<char32_t>(count); ++c) {
        if (c < 0x10000) {
            text += static_cast<char16_t>(c);
        } else {
            text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
    }
    return text;
}

void Compile(benchmark::State& state, std::u16string pattern) {
    kw::PasswordGenerator generator;
    generator.SetExclusion(u"");
    for (auto _ : state) {
        generator.CompilePattern(pattern);
        benchmark::DoNotOptimize(generator.Elements().data());
    }
}
BENCHMARK_CAPTURE(Compile, WideSet, u"{" + Characters(0x4E00, 32765) + u"}")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Compile, WideSetTimes1024, u"{" + Characters(0x4E00, 32758) + u"}[1024]")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Compile, SupplementarySetTimes1024, u"{" + Characters(0x10000, 16380) + u"}[1024]")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Compile, Nested100,
                  std::u16string(100, u'{') + std::u16string(32567, u'a') + std::u16string(100, u'}'))
    ->Unit(benchmark::kMillisecond);

// One password of a set of 20,000 members repeated 1024 times, compiling included.
void OnePasswordOfAWideSet(benchmark::State& state) {
    kw::PasswordGenerator generator;
    const std::u16string pattern = u"{" + Characters(0x4E00, 20000) + u"}[1024]";
    for (auto _ : state) benchmark::DoNotOptimize(generator.GenerateByPattern(pattern, u"", false));
}
BENCHMARK(OnePasswordOfAWideSet)->Unit(benchmark::kMillisecond);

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
