// The depot's item search over an item database of 30 000 named types,
// every name turned into its search key on each search as the depot does:
// the time of one search at 2, 5 and 8 typed characters, and its share of a
// 16.7 ms frame (the counter "frame").
#include "bestiary/ItemNameSearch.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

constexpr int kTypes = 30000;
constexpr double kFrameSeconds = 1.0 / 60.0;

// Names as the text table gives them, id by id; every tenth id has none.
const QStringList &Names()
{
    static const QStringList names = [] {
        const QStringList first{QStringLiteral("Poção"), QStringLiteral("Espada"), QStringLiteral("Escudo"),
                                QStringLiteral("Anel"), QStringLiteral("Botas"), QStringLiteral("Elmo"),
                                QStringLiteral("Machado"), QStringLiteral("Varinha")};
        const QStringList second{QStringLiteral("de Ferro"), QStringLiteral("Élfica"), QStringLiteral("do Dragão"),
                                 QStringLiteral("Sagrada"), QStringLiteral("de Gelo"), QStringLiteral("Rúnica"),
                                 QStringLiteral("da Névoa"), QStringLiteral("Antiga")};
        QStringList out;
        out.reserve(kTypes);
        for (int i = 0; i < kTypes; ++i)
            out << (i % 10 == 0 ? QString() : QStringLiteral("%1 %2 %3").arg(first[i % 8], second[(i / 8) % 8]).arg(i));
        return out;
    }();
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
