// Path searches (against a textbook A* on the same cells), re-centring and
// the per-frame tick of the visible map.

#include "../FloorRatio.h"
#include "../WorldBenchMain.h"
#include "WorldFixture.h"

#include "core/PlayerSession.h"
#include "data/Item.h"
#include "minimap/Minimap.h"
#include "minimap/MinimapManager.h"
#include "world/Creature.h"
#include "world/GameMap.h"
#include "world/Pathfinder.h"
#include "world/Tile.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

const Position kCentre(1000, 1000, 7);

// Covers the 24 x 16 cells of the window: around kCentre, x runs from 989 to 1012 and y from 993
// to 1008. A tile that already holds an item is left alone, so a second call does not stack more
// ground.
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
    // Runs before the members are destroyed, so PlayerSession lets go of the player first;
    // session, declared first, goes last.
    ~World() { PlayerSession::Instance().localPlayer.reset(); }

    WorldFixture::Session session;
    std::shared_ptr<Creature> player;
};

// Records the cell in the minimap as one without a tile, which serves as a wall. GridAStar reads
// the minimap only outside the player's window, so a wall set inside it has no effect there.
void Block(int x, int y)
{
    MinimapManager::Instance().GetMinimap(-1)->UpdateFromTile(Position(uint16_t(x), uint16_t(y), 7), nullptr, true);
}

// The floor: a textbook A* over flat arrays of a square of cells around the
// start, read once from the same tiles and minimap, with the same costs,
// heuristic, neighbour order, node limit and {f, index} heap.
class GridAStar
{
public:
    // Reads every cell up front, so that Find touches flat arrays alone. The target must lie
    // within radius of the start, as its index is not checked.
    GridAStar(const Position &from, const Position &to, int radius) : m_x0(from.x - radius), m_y0(from.y - radius),
        m_side(2 * radius + 1), m_from(Index(from.x, from.y)), m_to(Index(to.x, to.y)), m_target(to)
    {
        const size_t cells = size_t(m_side) * size_t(m_side);
        m_speed.resize(cells);
        m_walkable.resize(cells);
        m_g.resize(cells);
        m_f.resize(cells);
        m_parent.resize(cells);
        m_seen.resize(cells);
        const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
        const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(-1);
        for (int y = 0; y < m_side; ++y)
            for (int x = 0; x < m_side; ++x) {
                const Position p(uint16_t(m_x0 + x), uint16_t(m_y0 + y), from.z);
                const size_t i = size_t(Index(p.x, p.y));
                // Tiles decide inside the player's window and the minimap elsewhere, so a World
                // must exist before this is built. A missing tile is not walkable, but its speed
                // of 100 still counts if it is the target.
                if (player && player->IsInMapWindow(p)) {
                    const std::shared_ptr<Tile> tile = GameMap::Instance().GetTile(p, false);
                    m_speed[i] = tile ? tile->GetGroundSpeed() : 100;
                    m_walkable[i] = tile && tile->IsWalkable(true, true);
                } else {
                    const MinimapCell cell = minimap->GetCell(p);
                    m_speed[i] = cell.speed;
                    m_walkable[i] = (cell.flags & 6) == MinimapCell::Walkable;
                }
            }
    }

    // Pathfinder's result codes; left the square: 255.
    uint8_t Find(int limit)
    {
        // Only m_seen needs resetting between searches: the g and f of a cell are read only after
        // it is marked seen, so values from an earlier run do no harm.
        std::fill(m_seen.begin(), m_seen.end(), 0);
        m_open.clear();
        int nodes = 1;
        int current = m_from;
        int best = -1;
        m_seen[size_t(current)] = 1;
        m_g[size_t(current)] = 0;
        m_f[size_t(current)] = 0;
        m_parent[size_t(current)] = -1;
        // The standard heap functions keep the largest entry in front, so the comparison is turned
        // round to bring out the smallest f.
        const auto later = [](const Entry &a, const Entry &b) { return a.f > b.f; };
        for (;;) {
            if (nodes > limit)
                return Pathfinder::NodeLimit;
            if (current == m_to && (best < 0 || m_g[size_t(best)] > m_g[size_t(current)]))
                best = current;
            // The estimate at the target is zero, so f equals g there and the search ends as soon
            // as the target comes off the heap.
            if (best >= 0 && m_f[size_t(current)] >= m_g[size_t(best)])
                break;
            const int cx = current % m_side, cy = current / m_side;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    if (dx == 0 && dy == 0)
                        continue;
                    const int nx = cx + dx, ny = cy + dy;
                    // Expanding a border cell gives up even if the neighbour outside would be
                    // blocked, because the arrays know nothing about it.
                    if (nx < 0 || ny < 0 || nx >= m_side || ny >= m_side)
                        return 255;
                    const int n = ny * m_side + nx;
                    // The target may itself be blocked: a route can end on a cell it could not
                    // cross.
                    if (!m_walkable[size_t(n)] && n != m_to)
                        continue;
                    // The cell being entered sets the price, and a diagonal costs three times a
                    // straight step. At speed 100 that is 3 against 1, so two straight steps,
                    // costing 2, win where they are possible.
                    const float g = m_g[size_t(current)] + float(m_speed[size_t(n)]) * (dx && dy ? 0.03f : 0.01f);
                    // An equal cost keeps the earlier parent; a lower one puts the cell back on
                    // the heap, even if it was expanded before.
                    if (m_seen[size_t(n)] && g >= m_g[size_t(n)])
                        continue;
                    if (!m_seen[size_t(n)]) {
                        m_seen[size_t(n)] = 1;
                        ++nodes;
                    }
                    m_parent[size_t(n)] = current;
                    m_g[size_t(n)] = g;
                    const float ex = float(int(m_target.x) - (m_x0 + nx));
                    const float ey = float(int(m_target.y) - (m_y0 + ny));
                    m_f[size_t(n)] = g + std::sqrt(ex * ex + ey * ey);
                    m_open.push_back({m_f[size_t(n)], n});
                    std::push_heap(m_open.begin(), m_open.end(), later);
                }
            int next = -1;
            while (!m_open.empty()) {
                std::pop_heap(m_open.begin(), m_open.end(), later);
                const Entry e = m_open.back();
                m_open.pop_back();
                // An improved cell is pushed again without removing its old entry, so outdated
                // ones are dropped here. If a cell was pushed with f 12 and later 10, the 10 is
                // expanded and the 12 no longer matches. Exact comparison works because both sides
                // are copies of one stored value.
                if (e.f == m_f[size_t(e.index)]) {
                    next = e.index;
                    break;
                }
            }
            // The heap ran dry: every cell that can be reached was expanded, and without the
            // target among them the answer is NoRoute.
            if (next < 0)
                break;
            current = next;
        }
        return best < 0 ? Pathfinder::NoRoute : Pathfinder::Found;
    }

private:
    struct Entry
    {
        float f;
        int index;
    };
    int Index(int x, int y) const { return (y - m_y0) * m_side + (x - m_x0); }

    // The order matters: members are initialised as declared, and Index, called for m_from and
    // m_to, reads the three before them.
    const int m_x0, m_y0, m_side, m_from, m_to;
    const Position m_target;
    std::vector<uint8_t> m_speed, m_walkable, m_seen;
    std::vector<float> m_g, m_f;
    std::vector<int> m_parent;
    std::vector<Entry> m_open;
};

// The project's search and the textbook one, which must give the same answer.
void FindPathAgainstFloor(benchmark::State &state, const Position &from, const Position &to, uint8_t expected,
                          int radius)
{
    GridAStar floor(from, to, radius);
    // One untimed run checks the answer first, so that two searches with different results are
    // never compared.
    if (floor.Find(10000) != expected) {
        state.SkipWithError("the floor search left its square or found another answer");
        return;
    }
    RunAgainstFloor(
        state, [&] { benchmark::DoNotOptimize(floor.Find(10000)); },
        [&] {
            // Made anew in each pass, so its construction is timed too, while the floor reuses its
            // arrays.
            Pathfinder finder;
            if (finder.FindPath(from, to, 10000, 3) != expected)
                state.SkipWithError("unexpected answer");
            benchmark::DoNotOptimize(finder.GetRoute().data());
        });
}

void FloorOnly(benchmark::State &state, const Position &from, const Position &to, int radius)
{
    GridAStar floor(from, to, radius);
    for (auto _ : state)
        benchmark::DoNotOptimize(floor.Find(10000));
}

const Position kOpenFrom(kCentre.x - 10, kCentre.y, 7);
const Position kOpenTo(kCentre.x + 10, kCentre.y, 7);
// Gives 49 x 49 = 2401 cells, fewer than the 10000 node limit, so the floor search cannot end with
// NodeLimit here.
constexpr int kOpenRadius = 24;

void BM_FindPathOpen20Floor(benchmark::State &state)
{
    World world;
    FloorOnly(state, kOpenFrom, kOpenTo, kOpenRadius);
}
BENCHMARK(BM_FindPathOpen20Floor)->Unit(benchmark::kMicrosecond);

void BM_FindPathOpen20(benchmark::State &state)
{
    World world;
    FindPathAgainstFloor(state, kOpenFrom, kOpenTo, Pathfinder::Found, kOpenRadius);
}
BENCHMARK(BM_FindPathOpen20)->Unit(benchmark::kMicrosecond);

// Far outside the window: every cell is asked of the minimap, and the
// target is walled in.
const Position kFarFrom(3000, 3000, 7);
const Position kFarTo(3030, 3000, 7);
// Gives 201 x 201 = 40401 cells, so the search can count past 10000 nodes before it expands a
// border cell, which would return 255 instead of the expected NodeLimit.
constexpr int kFarRadius = 100;

// Blocks the eight cells from 3029 to 3031 in x and 2999 to 3001 in y. Blocking the target itself
// would not do, since a search may still step onto it.
void WallInFarTarget()
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy)
                Block(kFarTo.x + dx, kFarTo.y + dy);
}

void BM_FindPathUnreachableFloor(benchmark::State &state)
{
    World world;
    WallInFarTarget();
    FloorOnly(state, kFarFrom, kFarTo, kFarRadius);
}
BENCHMARK(BM_FindPathUnreachableFloor)->Unit(benchmark::kMillisecond);

void BM_FindPathUnreachable(benchmark::State &state)
{
    World world;
    WallInFarTarget();
    FindPathAgainstFloor(state, kFarFrom, kFarTo, Pathfinder::NodeLimit, kFarRadius);
}
BENCHMARK(BM_FindPathUnreachable)->Unit(benchmark::kMillisecond);

void BM_FindPathThroughMinimap(benchmark::State &state)
{
    World world;
    // A remembered road of ground 3 cells wide and 60 long, walled on both
    // sides, beginning at the east edge of the window.
    const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(-1);
    // One tile outside the map is the pattern for all 180 road cells, as UpdateFromTile is given
    // the position separately.
    const auto ground = std::make_shared<Tile>(Position(0, 0, 7));
    ground->AddItem(CreateItem(WorldFixture::Ground, 1), -1);
    // The window ends at x 1012, so the road runs from 1013 to 1072.
    const int x0 = kCentre.x + 13;
    for (int x = x0; x < x0 + 60; ++x) {
        Block(x, kCentre.y - 2);
        Block(x, kCentre.y + 2);
        for (int y = kCentre.y - 1; y <= kCentre.y + 1; ++y)
            minimap->UpdateFromTile(Position(uint16_t(x), uint16_t(y), 7), ground.get(), true);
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
    // Fills the window untimed, so the first timed pass only has to replace what one step empties,
    // like the later ones.
    refill();
    bool east = true;
    for (auto _ : state) {
        // Steps alternate, so x swings between 5000 and 5001 however many passes run.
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
    // Each cell takes two items, so a column of 16 rows holds 32 and the 500th falls in the
    // sixteenth column (15 x 32 = 480, then 20). The count is even on floor 6 and odd on floor 7,
    // which puts Glow on the one and Sparkle on the other.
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
    return RunWorldBenchmarks(argc, argv);
}
