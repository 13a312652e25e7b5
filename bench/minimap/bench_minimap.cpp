// The explored map: saving and loading back one large explored floor
// (1024 x 1024 cells, 4096 blocks, half of them with item lists) against
// writing and reading the same bytes with bare save files; the memory that
// floor takes; recording a tile that changes nothing against one that
// changes its cell; and composing the minimap's disc at zooms 0.5 and 1,
// cached against made anew.
#include "../FloorRatio.h"
#include "WorldFixture.h"

#include "data/Item.h"
#include "minimap/Minimap.h"
#include "minimap/MinimapBlockFile.h"
#include "minimap/MinimapComposer.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>

namespace {

constexpr int kArea = 2;
constexpr int kSide = 1024;
constexpr uint8_t kFloor = 7;

// Every cell seen; the blocks of every other column hold two items per cell.
void Explore(Minimap &area)
{
    MinimapStore &store = area.GetStore();
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const Position p(uint16_t(x), uint16_t(y), kFloor);
            store.SetCell(p, MinimapCell{5, uint8_t((x / 16 + y / 16) % 200), 100});
            if ((x / 16) % 2 == 0)
                store.SetCellItems(p, {100, uint32_t(200 + x % 7)});
        }
}

std::vector<Position> Origins()
{
    std::vector<Position> out;
    for (int y = 0; y < kSide; y += 16)
        for (int x = 0; x < kSide; x += 16)
            out.emplace_back(uint16_t(x), uint16_t(y), kFloor);
    return out;
}

// Each block's file as the save writes it, by path.
std::vector<std::pair<QString, QByteArray>> BlockFiles(Minimap &area)
{
    std::vector<std::pair<QString, QByteArray>> out;
    const MinimapBlockFile file(kArea);
    for (const Position &p : Origins()) {
        MinimapBlockSnapshot s;
        uint64_t c = 0, i = 0;
        area.GetStore().SetCell(p, area.GetCell(p));
        if (!area.GetStore().SnapshotDirtyBlock(p, s, c, i))
            continue;
        out.emplace_back(file.BlockPath(s.index, s.floor), MinimapBlockFile::Encode(s));
    }
    return out;
}

void BM_SaveExploredFloor(benchmark::State &state)
{
    Minimap area(kArea);
    Explore(area);
    const auto files = BlockFiles(area);
    const std::vector<Position> origins = Origins();
    uint8_t flip = 0;
    RunAgainstFloor(
        state,
        [&] {
            for (const auto &f : files) {
                QSaveFile out(f.first);
                out.open(QIODevice::WriteOnly);
                out.write(f.second);
                out.commit();
            }
        },
        [&] {
            // One changed cell per block makes every block dirty again.
            flip ^= 1;
            for (const Position &p : origins)
                area.GetStore().SetCell(p, MinimapCell{5, flip, 100});
            area.Save();
        });
    state.SetItemsProcessed(state.iterations() * int64_t(origins.size()));
}
BENCHMARK(BM_SaveExploredFloor)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_LoadExploredFloor(benchmark::State &state)
{
    {
        Minimap area(kArea);
        Explore(area);
        area.Save();
    }
    const std::vector<Position> origins = Origins();
    const MinimapBlockFile file(kArea);
    RunAgainstFloor(
        state,
        [&] {
            for (const Position &p : origins) {
                QFile in(file.BlockPath(MinimapBlock::IndexOf(p), p.z));
                in.open(QIODevice::ReadOnly);
                benchmark::DoNotOptimize(in.readAll());
            }
        },
        [&] {
            Minimap area(kArea);
            for (const Position &p : origins)
                area.LoadBlock(p);
            benchmark::DoNotOptimize(area.GetCell(Position(500, 500, kFloor)));
        });
    state.SetItemsProcessed(state.iterations() * int64_t(origins.size()));
}
BENCHMARK(BM_LoadExploredFloor)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The heap in use, small and mapped chunks alike.
size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The explored floor's heap per cell ("ratio", bound "goal"), against its
// floor: 3 bytes of cell values and 4 for each item id.
void BM_ExploredFloorMemory(benchmark::State &state)
{
    constexpr double kCells = double(kSide) * kSide;
    double bytes = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        auto area = std::make_unique<Minimap>(kArea);
        Explore(*area);
        bytes = double(HeapInUse() - before);
        benchmark::DoNotOptimize(area->GetCell(Position(500, 500, kFloor)));
    }
    // Every other column of blocks holds two ids a cell.
    const double ids = kCells;
    state.counters["bytes_per_cell"] = bytes / kCells;
    state.counters["floor_bytes_per_cell"] = (3 * kCells + 4 * ids) / kCells;
    state.counters["ratio"] = bytes / kCells;
    state.counters["goal"] = 10;
}
BENCHMARK(BM_ExploredFloorMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// A ground with a chair; changed: the ground alternates with a slower one.
void BM_UpdateFromTile(benchmark::State &state)
{
    const bool changed = state.range(0) != 0;
    const Position p(300, 300, kFloor);
    GameMap::Instance().SetCentre(Position(300, 300, kFloor));
    Tile a(p), b(p);
    a.AddItem(CreateItem(WorldFixture::Ground, 1), 0);
    a.AddItem(CreateItem(WorldFixture::Chair, 1), 1);
    b.AddItem(CreateItem(WorldFixture::SlowGround, 1), 0);
    b.AddItem(CreateItem(WorldFixture::Chair, 1), 1);
    Minimap area(99999);
    area.UpdateFromTile(p, &a, false);
    bool second = false;
    for (auto _ : state) {
        second = changed && !second;
        area.UpdateFromTile(p, second ? &b : &a, false);
    }
}
BENCHMARK(BM_UpdateFromTile)->Arg(0)->Arg(1)->ArgNames({"changed"});

// Cached: the same view again; anew: the view moves one cell each time.
void BM_ComposeMinimap(benchmark::State &state)
{
    const float zoom = state.range(0) == 0 ? 0.5f : 1.0f;
    Minimap area(99999);
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 800; ++x)
            area.GetStore().SetCell(Position(uint16_t(x), uint16_t(y), kFloor),
                                    MinimapCell{5, uint8_t((x / 16 + y / 16) % 200), 100});
    MinimapComposer cached, anew;
    const Position view(400, 400, kFloor);
    cached.Compose(area, view, zoom);
    int step = 0;
    RunAgainstFloor(
        state, [&] { cached.Compose(area, view, zoom); },
        [&] {
            step ^= 1;
            anew.Compose(area, Position(uint16_t(view.x + step), view.y, kFloor), zoom);
        });
}
BENCHMARK(BM_ComposeMinimap)->Arg(0)->Arg(1)->ArgNames({"zoom_1"});

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QDir().mkpath(QStringLiteral("minimap"));
    if (!WorldFixture::LoadData())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
