// The market's item-name filter over 40 000 named item types: one search
// at 3, 5 and 8 typed characters, against the floor of walking the same
// names with a plain substring test and no keys.
#include "../FloorRatio.h"

#include "bestiary/MarketNameIndex.h"

#include <QStringList>

namespace {

constexpr int kTypes = 40000;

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
            out << QStringLiteral("%1 %2 %3").arg(first[i % 8], second[(i / 8) % 8]).arg(i);
        return out;
    }();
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
