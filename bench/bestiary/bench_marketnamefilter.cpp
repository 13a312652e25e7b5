// The market's item-name filter over 40 000 named item types: one search
// at 3, 5 and 8 typed characters, against the floor of walking the same
// names with a plain substring test and no keys.
#include "../FloorRatio.h"
#include "SampleItemNames.h"

#include "bestiary/MarketNameIndex.h"

namespace {

constexpr int kTypes = 40000;

const QStringList &Names()
{
    static const QStringList names = SampleItemNames(kTypes);
    return names;
}

const MarketNameIndex &Index()
{
    static const MarketNameIndex index = [] {
        MarketNameIndex built;
        const QStringList &names = Names();
        for (int i = 0; i < names.size(); ++i)
            built.Add(std::uint32_t(i + 1), names[i]);
        return built;
    }();
    return index;
}

void BM_MarketNameFilter(benchmark::State &state)
{
    const QString typed = QStringLiteral("espada élfica").left(int(state.range(0)));
    const QStringList &names = Names();
    const MarketNameIndex &index = Index();
    std::size_t found = 0;
    RunAgainstFloor(
        state,
        [&] {
            for (const QString &name : names)
                found += name.contains(typed, Qt::CaseSensitive);
            benchmark::DoNotOptimize(found);
        },
        [&] { benchmark::DoNotOptimize(index.Match(typed).ids.size()); });
}

} // namespace

BENCHMARK(BM_MarketNameFilter)->Arg(3)->Arg(5)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
