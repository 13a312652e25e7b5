// Path searches, re-centring and the per-frame tick of the visible map.

#include "WorldFixture.h"

#include "core/PlayerSession.h"
#include "data/Item.h"
#include "minimap/Minimap.h"
#include "minimap/MinimapManager.h"
#include "world/Creature.h"
#include "world/GameMap.h"
#include "world/Pathfinder.h"
#include "world/Tile.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

const Position kCentre(1000, 1000, 7);

void FillFloor(const Position &centre, quint32 type)
{
    GameMap &map = GameMap::Instance();
    for (int x = centre.x - 11; x <= centre.x + 12; ++x)
        for (int y = centre.y - 7; y <= centre.y + 8; ++y) {
            const std::shared_ptr<Tile> tile = map.GetTile(Position(uint16_t(x), uint16_t(y), centre.z), true);
            if (tile->GetItemCount() == 0)
                tile->AddItem(CreateItem(type, 1), -1);
        }
}

// The local player stands at kCentre on a floor of ground.
struct World
{
    World()
    {
        GameMap::Instance().SetCentre(kCentre);
        FillFloor(kCentre, WorldFixture::Ground);
        player = Creature::Create(1);
        player->SetHealthPercent(100);
        player->SetPosition(kCentre);
        PlayerSession::Instance().localPlayer = player;
    }
    ~World() { PlayerSession::Instance().localPlayer.reset(); }

    WorldFixture::Session session;
    std::shared_ptr<Creature> player;
};

void Block(int x, int y)
{
    MinimapManager::Instance().GetMinimap(-1)->UpdateFromTile(Position(uint16_t(x), uint16_t(y), 7), nullptr, true);
}

void BM_FindPathOpen20(benchmark::State &state)
{
    World world;
    const Position from(kCentre.x - 10, kCentre.y, 7);
    const Position to(kCentre.x + 10, kCentre.y, 7);
    for (auto _ : state) {
        Pathfinder finder;
        if (finder.FindPath(from, to, 10000, 3) != Pathfinder::Found)
            state.SkipWithError("no route");
        benchmark::DoNotOptimize(finder.GetRoute().data());
    }
}
BENCHMARK(BM_FindPathOpen20)->Unit(benchmark::kMicrosecond);

void BM_FindPathUnreachable(benchmark::State &state)
{
    World world;
    // Far outside the window: every cell is asked of the minimap, and the
    // target is walled in.
    const Position from(3000, 3000, 7);
    const Position to(3030, 3000, 7);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy)
                Block(to.x + dx, to.y + dy);
    for (auto _ : state) {
        Pathfinder finder;
        if (finder.FindPath(from, to, 10000, 3) != Pathfinder::NodeLimit)
            state.SkipWithError("expected the node limit");
    }
}
BENCHMARK(BM_FindPathUnreachable)->Unit(benchmark::kMillisecond);

void BM_FindPathThroughMinimap(benchmark::State &state)
{
    World world;
    // A remembered road of ground 3 cells wide and 60 long, walled on both
    // sides, beginning at the east edge of the window.
    const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(-1);
    const auto ground = std::make_shared<Tile>(Position(0, 0, 7));
    ground->AddItem(CreateItem(WorldFixture::Ground, 1), -1);
    const int x0 = kCentre.x + 13;
    for (int x = x0; x < x0 + 60; ++x) {
        Block(x, kCentre.y - 2);
        Block(x, kCentre.y + 2);
        for (int y = kCentre.y - 1; y <= kCentre.y + 1; ++y)
            minimap->UpdateFromTile(Position(uint16_t(x), uint16_t(y), 7), ground, true);
    }
    const Position to(uint16_t(x0 + 59), kCentre.y, 7);
    for (auto _ : state) {
        Pathfinder finder;
        if (finder.FindPath(kCentre, to, 10000, 3) != Pathfinder::Found)
            state.SkipWithError("no route");
        benchmark::DoNotOptimize(finder.GetRoute().data());
    }
}
BENCHMARK(BM_FindPathThroughMinimap)->Unit(benchmark::kMicrosecond);

// One step east or west, then every empty slot of the window gets a tile
// again, as a map description would fill it.
void BM_SetCentreAndRefill(benchmark::State &state)
{
    GameMap &map = GameMap::Instance();
    Position centre(5000, 5000, 7);
    map.SetCentre(centre);
    auto refill = [&] {
        for (int x = centre.x - 11; x <= centre.x + 12; ++x)
            for (int y = centre.y - 7; y <= centre.y + 8; ++y)
                for (int z = 0; z < GameMap::kFloors; ++z)
                    map.GetTile(Position(uint16_t(x), uint16_t(y), uint8_t(z)), true);
    };
    refill();
    bool east = true;
    for (auto _ : state) {
        centre.x = uint16_t(centre.x + (east ? 1 : -1));
        east = !east;
        map.SetCentre(centre);
        refill();
    }
}
BENCHMARK(BM_SetCentreAndRefill)->Unit(benchmark::kMicrosecond);

void BM_TickWith500AnimatedItems(benchmark::State &state)
{
    World world;
    GameMap &map = GameMap::Instance();
    int placed = 0;
    for (int x = kCentre.x - 11; x <= kCentre.x + 12 && placed < 500; ++x)
        for (int y = kCentre.y - 7; y <= kCentre.y + 8 && placed < 500; ++y)
            for (int z = 6; z <= 7 && placed < 500; ++z, ++placed)
                map.GetTile(Position(uint16_t(x), uint16_t(y), uint8_t(z)), true)
                    ->AddItem(CreateItem(placed % 2 ? WorldFixture::Sparkle : WorldFixture::Glow, 1), -1);
    for (auto _ : state)
        map.Tick(16667);
    state.counters["items"] = placed;
}
BENCHMARK(BM_TickWith500AnimatedItems)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!WorldFixture::LoadData())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
