// The depot's item search over an item database of 30 000 named types,
// every name turned into its search key on each search as the depot does:
// the time of one search at 2, 5 and 8 typed characters, and its share of a
// 16.7 ms frame (the counter "frame").
#include "SampleItemNames.h"

#include "bestiary/ItemNameSearch.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kTypes = 30000;
constexpr double kFrameSeconds = 1.0 / 60.0;

// Every tenth id has no name, as in the text table.
const QStringList &Names()
{
    static const QStringList names = SampleItemNames(kTypes, 10);
    return names;
}

void BM_DepotSearch(benchmark::State &state)
{
    const QString typed = QStringLiteral("espada élfica").left(int(state.range(0)));
    const QStringList &names = Names();
    std::size_t found = 0;
    for (auto _ : state) {
        found = ItemNameSearch::Find(typed, kTypes - 1, [&](std::uint32_t id) { return names[int(id)]; }).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = double(found);
    state.counters["frame"] = benchmark::Counter(double(state.iterations()) * kFrameSeconds,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_DepotSearch)->Arg(2)->Arg(5)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
