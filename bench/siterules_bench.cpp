// Site rules against the simple method, and counting every rules text of the site file.
//
//   build/bench/bench/siterules_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// Million/SiteRules20 ÷ Million/Simple20 is the cost of exactness over the simple method at the same length
// (at most 2 is the goal); EverySite's max_cpu_ms is the slowest site's count and length choice (under
// 10 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>

#include "engine/PasswordGenerator.h"
#include "engine/SitePasswords.h"
#include "engine/SiteRulesTable.h"

namespace {

// Keeps the last line only: the making alone, without a million strings to store.
struct LastLine final : kw::StringList {
    void Clear() override {}
    void Append(std::u16string_view line) override { last.assign(line); }
    void BeginUpdate() override {}
    void EndUpdate() override {}
    std::u16string last;
};

constexpr unsigned Million = 1000000;
constexpr std::u16string_view FourClasses =
    u"minlength: 8; maxlength: 64; max-consecutive: 2; required: lower; required: upper; required: digit; "
    u"required: special;";

template <typename Make>
void Millions(benchmark::State& state, Make&& make) {
    kw::PasswordGenerator generator;
    LastLine list;
    for (auto _ : state) {
        make(generator, list);
        benchmark::DoNotOptimize(list.last.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * Million);
}

void Simple20(benchmark::State& state) {
    Millions(state,
             [](auto& g, auto& list) { g.GenerateSimple(20, true, true, true, true, u"", &list, Million); });
}
BENCHMARK(Simple20)->Name("Million/Simple20")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void SiteRules20(benchmark::State& state) {
    const kw::SiteRules rules = *kw::SiteRules::Parse(FourClasses).rules;
    Millions(state, [&](auto& g, auto& list) { g.GenerateSiteRules(rules, 20, u"", &list, Million); });
}
BENCHMARK(SiteRules20)
    ->Name("Million/SiteRules20")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// Rules whose passwords are drawn by rank: two '-' among twelve characters of 37 (1 string in 26 is
// valid), against a site of the file that requires one '-' in sixteen characters of 74 (1 in 6.4, drawn
// as whole passwords).
void HundredThousand(benchmark::State& state, std::u16string_view text, int length) {
    const kw::SiteRules rules = *kw::SiteRules::Parse(text).rules;
    kw::PasswordGenerator generator;
    LastLine list;
    for (auto _ : state) {
        generator.GenerateSiteRules(rules, length, u"", &list, 100000);
        benchmark::DoNotOptimize(list.last.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 100000);
}
BENCHMARK_CAPTURE(
    HundredThousand, ByRankTwoDashes12,
    u"minlength: 12; maxlength: 12; required: [-]; required: [-]; required: upper; required: digit", 12)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HundredThousand, UbisoftCom16, kw::FindSiteRules(u"ubisoft.com")->rules, 16)
    ->Unit(benchmark::kMillisecond);

// Per site: parsing, the lengths, the exact count and entropy at the default length, whether it can be
// drawn, and the shortest length of 128 bits (a search over every length up to the maximum when the site
// cannot reach it). max_cpu_ms is the slowest site's processor time, max_wall_ms its wall time (which a
// busy machine inflates).
void EverySite(benchmark::State& state) {
    double slowestCpu = 0;
    double slowestWall = 0;
    std::u16string_view slowest;
    for (auto _ : state) {
        for (const kw::SiteRulesEntry& entry : kw::SiteRulesEntries()) {
            const std::clock_t cpu = std::clock();
            const auto wall = std::chrono::steady_clock::now();
            const kw::SiteRules rules = *kw::SiteRules::Parse(entry.rules).rules;
            const kw::SitePasswords passwords(rules, u"");
            const int length = passwords.Lengths().preferred;
            benchmark::DoNotOptimize(passwords.Entropy(length));
            benchmark::DoNotOptimize(passwords.WhyNothingToDraw(length));
            benchmark::DoNotOptimize(passwords.ShortestLengthFor(128));
            const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC;
            const std::chrono::duration<double, std::milli> wallMs = std::chrono::steady_clock::now() - wall;
            if (cpuMs > slowestCpu) slowest = entry.host;
            slowestCpu = std::max(slowestCpu, cpuMs);
            slowestWall = std::max(slowestWall, wallMs.count());
        }
    }
    state.counters["max_cpu_ms"] = slowestCpu;
    state.counters["max_wall_ms"] = slowestWall;
    state.counters["sites"] = static_cast<double>(kw::SiteRulesEntries().size());
    state.SetLabel(std::string(slowest.begin(), slowest.end()));
}
BENCHMARK(EverySite)->Unit(benchmark::kMillisecond);

}  // namespace
