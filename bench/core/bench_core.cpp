// Start-up costs of the core state: loading a text table of realistic size,
// looking texts up, and a full save and read of the options files.
#include "core/GameState.h"
#include "data/TextTable.h"
#include "fixtures/TextFileWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Builds its input in temporary folders and times the core state's file work on it. TextFile
// writes a table of numbered texts, which one benchmark loads afresh on each iteration and another
// loads once and then queries. The options benchmark works in the current directory, so it moves
// there first and goes back afterwards.
QString TextFile(QTemporaryDir &dir, int records)
{
    TextFileWriter w;
    for (int i = 0; i < records; ++i)
        w.Add(uint32_t(i * 3 + 1), QStringLiteral("Texto n\u00famero %1").arg(i), QStringLiteral("Text %1").arg(i),
              QStringLiteral("Text EN %1").arg(i), QStringLiteral("Tekst %1").arg(i));
    const QString path = dir.filePath(QStringLiteral("korvalithe.msg"));
    w.WriteTo(path);
    return path;
}

void BM_LoadTextTable(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = TextFile(dir, int(state.range(0)));
    for (auto _ : state) {
        TextTable table;
        benchmark::DoNotOptimize(table.Load(path, 1));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadTextTable)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_GetText(benchmark::State &state)
{
    QTemporaryDir dir;
    TextTable table;
    table.Load(TextFile(dir, 20000), 1);
    // Ids in the table run 1, 4, 7 up to 59998, so a third of the ids asked for have a record. The
    // step 7919 shares no factor with 60000, so the walk visits each id below 60000 once before it
    // repeats, in an order that jumps about the table.
    uint32_t id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.Get(id));
        id = (id + 7919) % 60000;
    }
}
BENCHMARK(BM_GetText);

void BM_OptionsSaveAndRead(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    // Read and Write are given no path, so the working directory is what sends the options files
    // to the temporary folder; it is put back before that folder is removed.
    QDir::setCurrent(dir.path());
    GameState source;
    source.options.Read(source);
    for (auto _ : state) {
        source.options.Write(source);
        // A new target each time, so the values read do not land on those of the iteration before.
        GameState target;
        target.options.Read(target);
        benchmark::DoNotOptimize(target.settings.showFps);
    }
    QDir::setCurrent(old);
}
BENCHMARK(BM_OptionsSaveAndRead)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
