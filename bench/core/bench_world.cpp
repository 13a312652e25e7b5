// Path searches against a compact-node A* by the same search rules in the
// same run (the route checked equal), re-centring and the per-frame tick
// of the visible map.

#include "../FloorRatio.h"
#include "../WorldBenchMain.h"
#include "WorldSession.h"

#include "core/PlayerSession.h"
#include "data/Item.h"
#include "minimap/Minimap.h"
#include "minimap/MinimapManager.h"
#include "world/Creature.h"
#include "world/Direction.h"
#include "world/GameMap.h"
#include "world/Pathfinder.h"
#include "world/Tile.h"
#include "world/WorldContext.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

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

// The floor: A* by the path finder's own rules (neighbour order, costs,
// heuristic, nodes counted and limited alike, the order in which entries of
// equal f leave the heap, the end test, blocking creatures) with the least
// state: one flat table of 16-byte cells over a square around the start,
// indexed by cell (its g, f and estimate, and in one word the search's
// stamp, the base cost and the step that entered it), neighbours at fixed
// offsets, and a heap of 8-byte entries moved as std::push_heap and
// std::pop_heap move them (the order among equal f is the rules'), without
// a branch on the child. The window's walk cells are read beforehand (the
// path finder has them at hand in the map); a cell outside it is read from
// the minimap when the search first reaches it, under one hold of its lock,
// as the path finder must. Its route must equal the project's.
class CompactAStar
{
public:
    static constexpr uint8_t kLeftSquare = 255;

    CompactAStar(const Position &from, const Position &to, int radius, int flags)
        : m_from(from), m_to(to), m_x0(int(from.x) - radius), m_y0(int(from.y) - radius), m_side(2 * radius + 1),
          m_flags(flags), m_cells(size_t(m_side) << kRowBits), m_window(m_cells.size())
    {
        if (m_side > 1 << kRowBits)
            std::abort();
        const GameMap &map = GameMap::Instance();
        const Position centre = map.GetCentre();
        const WorldContext *state = WorldContext::Current();
        const std::shared_ptr<Creature> player = WorldContext::LocalPlayer();
        const Position at = player ? player->GetPosition() : Position();
        const bool floorInWindow =
            player && Position::IsInRange(at, Position(at.x, at.y, from.z), GameMap::kWest, GameMap::kNorth);
        const int wx0 = int(at.x) - GameMap::kWest, wx1 = int(at.x) + GameMap::kWest + 1;
        const int wy0 = int(at.y) - GameMap::kNorth, wy1 = int(at.y) + GameMap::kNorth + 1;
        for (int cy = 0; cy < m_side; ++cy)
            for (int cx = 0; cx < m_side; ++cx) {
                const int x = m_x0 + cx, y = m_y0 + cy;
                if (!floorInWindow || x < wx0 || x > wx1 || y < wy0 || y > wy1)
                    continue;
                const int slot = GameMap::SlotIndex(centre, Position(uint16_t(x), uint16_t(y), from.z));
                uint16_t &known = m_window[size_t(cy << kRowBits | cx)];
                known = kInWindow | 100;
                if (slot >= 0) {
                    const WalkCell walk = map.WalkCellInSlot(slot);
                    known = uint16_t(kInWindow | walk.groundSpeed
                                     | (state && walk.IsWalkableGround(false) ? kWalkable : 0)
                                     | (state && walk.IsWalkableGround(true) ? kStrictWalkable : 0));
                }
            }
    }

    // Pathfinder's result codes; left the square: kLeftSquare.
    uint8_t Find(int32_t nodeLimit)
    {
        m_route.clear();
        if (m_from == m_to)
            return Pathfinder::AlreadyThere;
        if (m_from.z != m_to.z)
            return Pathfinder::NoRoute;
        const GameMap &map = GameMap::Instance();
        const Position centre = map.GetCentre();
        const WorldContext *state = WorldContext::Current();
        const std::shared_ptr<Creature> player = WorldContext::LocalPlayer();
        m_creatures.clear();
        if (state && (m_flags & Pathfinder::Creatures) != 0)
            state->WalkBlockingCreaturePositions(player.get(), m_creatures);
        const int targetSlot = GameMap::SlotIndex(centre, m_to);
        if (targetSlot >= 0 && map.TileInSlot(targetSlot)
            && (!state || !map.WalkCellInSlot(targetSlot).IsWalkableGround(false)
                || std::find(m_creatures.begin(), m_creatures.end(), m_to) != m_creatures.end()))
            return Pathfinder::NoRoute;
        if (++m_stamp == kStamps) {
            std::fill(m_cells.begin(), m_cells.end(), Cell());
            m_stamp = 1;
        }
        const uint32_t stamp = m_stamp << kStampShift;
        for (const Position &p : m_creatures)
            if (p.z == m_from.z && p != m_to && GameMap::SlotIndex(centre, p) >= 0) {
                const int c = CellOf(p.x, p.y);
                if (c >= 0 && (m_window[size_t(c)] & kInWindow) != 0)
                    m_cells[size_t(c)].mark = stamp | kBlocked;
            }
        std::optional<Minimap::Reader> explored;
        const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(-1);
        Cell *const cells = m_cells.data();
        const int start = CellOf(m_from.x, m_from.y);
        cells[start] = Cell{0.0f, 0.0f, 0.0f, stamp | kStart};
        size_t nodes = 1;
        if (m_open.empty())
            m_open.resize(256);
        uint64_t *heap = m_open.data();
        size_t open = 0;
        const bool strictSearch = (m_flags & Pathfinder::Strict) != 0;
        const int targetCell = CellOf(m_to.x, m_to.y);
        const int toX = int(m_to.x) - m_x0, toY = int(m_to.y) - m_y0;
        int best = -1;
        int current = start;
        for (;;) {
            if (int64_t(nodes) > int64_t(nodeLimit))
                return Pathfinder::NodeLimit;
            const Cell here = cells[current];
            if (current == targetCell && (best < 0 || cells[best].g > here.g))
                best = current;
            if (best >= 0 && here.f >= cells[best].g)
                break;
            const int cx = current & kRowMask, cy = current >> kRowBits;
            if (cx == 0 || cy == 0 || cx == m_side - 1 || cy == m_side - 1)
                return kLeftSquare;
#pragma GCC unroll 8
            for (int k = 0; k < 8; ++k) {
                const int n = current + kOffsets[k];
                Cell &cell = cells[n];
                const float factor = kFactors[k];
                if ((cell.mark & kStampMask) != stamp) {
                    uint32_t known = m_window[size_t(n)];
                    if (known == 0) {
                        if (!explored)
                            explored.emplace(*minimap);
                        const Position p(uint16_t(m_x0 + (n & kRowMask)), uint16_t(m_y0 + (n >> kRowBits)), m_from.z);
                        const MinimapCell c = explored->GetCell(p);
                        known = c.speed | ((c.flags & MinimapCell::Walkable) != 0 ? kWalkable : 0)
                                | ((c.flags & 6) == MinimapCell::Walkable ? kStrictWalkable : 0);
                    }
                    const bool isTarget = n == targetCell;
                    if (!(known & (strictSearch && !isTarget ? kStrictWalkable : kWalkable)) && !isTarget) {
                        cell.mark = stamp | kBlocked;
                        continue;
                    }
                    ++nodes;
                    const uint32_t base = known & 0xff;
                    const float ex = float(toX - (n & kRowMask));
                    const float ey = float(toY - (n >> kRowBits));
                    cell.g = here.g + float(base) * factor;
                    cell.h = std::sqrt(ex * ex + ey * ey);
                    cell.mark = stamp | base << kBaseShift | uint32_t(k);
                } else {
                    if ((cell.mark & kStateMask) == kBlocked)
                        continue;
                    const float g = here.g + float((cell.mark >> kBaseShift) & 0xff) * factor;
                    if (g >= cell.g)
                        continue;
                    cell.g = g;
                    cell.mark = (cell.mark & ~kStateMask) | uint32_t(k);
                }
                cell.f = cell.g + cell.h;
                if (open == m_open.size()) {
                    m_open.resize(open * 2 + 256);
                    heap = m_open.data();
                }
                SiftUp(heap, open++, Entry(cell.f, n));
            }
            int next = -1;
            while (open > 0) {
                const uint64_t e = Pop(heap, open);
                if (EntryF(e) == cells[uint32_t(e)].f) {
                    next = int(uint32_t(e));
                    break;
                }
            }
            if (next < 0)
                break;
            current = next;
        }
        if (best < 0)
            return Pathfinder::NoRoute;
        // Back from the target along the entering steps; the steps nearest
        // the start are kept.
        for (int c = best; (cells[c].mark & kStateMask) != kStart;) {
            const int k = int(cells[c].mark & kStateMask);
            m_route.push_back(kDirections[k]);
            c -= kOffsets[k];
        }
        if (m_route.size() > Pathfinder::kMaxSteps)
            m_route.erase(m_route.begin(), m_route.end() - Pathfinder::kMaxSteps);
        return Pathfinder::Found;
    }
    const std::vector<uint8_t> &Route() const { return m_route; }

private:
    // mark: the stamp of the search that reached the cell, its base cost
    // and its state (the step that entered it, or one of these).
    // Rows of the table are this many cells apart.
    static constexpr int kRowBits = 9, kRowMask = (1 << kRowBits) - 1;
    static constexpr int kOffsets[8] = {
        -(1 << kRowBits) - 1, -1, (1 << kRowBits) - 1, -(1 << kRowBits),
        1 << kRowBits,        -(1 << kRowBits) + 1, 1, (1 << kRowBits) + 1,
    };
    static constexpr float kFactors[8] = {0.03f, 0.01f, 0.03f, 0.01f, 0.01f, 0.03f, 0.01f, 0.03f};
    static constexpr uint32_t kStart = 8, kBlocked = 9, kStateMask = 0xf;
    static constexpr int kBaseShift = 4, kStampShift = 12;
    static constexpr uint32_t kStampMask = ~0u << kStampShift, kStamps = 1u << (32 - kStampShift);
    // A window cell read beforehand: its base cost, whether it may be entered.
    static constexpr uint16_t kWalkable = 0x100, kStrictWalkable = 0x200, kInWindow = 0x400;
    // Of the eight steps in the order they are tried.
    static constexpr uint8_t kDirections[8] = {
        Direction::Toward(-1, -1), Direction::Toward(-1, 0), Direction::Toward(-1, 1), Direction::Toward(0, -1),
        Direction::Toward(0, 1),   Direction::Toward(1, -1), Direction::Toward(1, 0), Direction::Toward(1, 1),
    };
    struct Cell
    {
        float g = 0.0f;
        float f = 0.0f;
        float h = 0.0f;
        uint32_t mark = 0;
    };
    // The moves of std::push_heap and std::pop_heap on a min-heap of f (the
    // key above the cell), the larger child chosen without a branch.
    static void SiftUp(uint64_t *heap, size_t hole, uint64_t entry)
    {
        while (hole > 0) {
            const size_t parent = (hole - 1) / 2;
            if (!((heap[parent] >> 32) > (entry >> 32)))
                break;
            heap[hole] = heap[parent];
            hole = parent;
        }
        heap[hole] = entry;
    }
    static uint64_t Pop(uint64_t *heap, size_t &size)
    {
        const uint64_t top = heap[0];
        const size_t n = --size;
        if (n == 0)
            return top;
        size_t hole = 0;
        size_t child = 0;
        while (child < (n - 1) / 2) {
            child = 2 * (child + 1);
            child -= size_t((heap[child] >> 32) > (heap[child - 1] >> 32));
            heap[hole] = heap[child];
            hole = child;
        }
        if ((n & 1) == 0 && child == (n - 2) / 2) {
            child = 2 * (child + 1);
            heap[hole] = heap[child - 1];
            hole = child - 1;
        }
        SiftUp(heap, hole, heap[n]);
        return top;
    }
    static uint64_t Entry(float f, int cell)
    {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return uint64_t(bits) << 32 | uint32_t(cell);
    }
    static float EntryF(uint64_t e)
    {
        const uint32_t bits = uint32_t(e >> 32);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    int CellOf(int x, int y) const
    {
        const int cx = x - m_x0, cy = y - m_y0;
        return cx < 0 || cy < 0 || cx >= m_side || cy >= m_side ? -1 : cy << kRowBits | cx;
    }

    const Position m_from, m_to;
    const int m_x0, m_y0, m_side, m_flags;
    std::vector<Cell> m_cells;
    std::vector<uint16_t> m_window;  // window cells read beforehand, 0 elsewhere
    uint32_t m_stamp = 0;
    std::vector<uint64_t> m_open;
    std::vector<Position> m_creatures;
    std::vector<uint8_t> m_route;
};

constexpr double kPathGoal = 1.2;

// The project's search and the floor's, which must give the same answer and
// the same route.
void FindPathAgainstFloor(benchmark::State &state, const Position &from, const Position &to, uint8_t expected,
                          int radius, int32_t limit)
{
    constexpr int32_t kFlags = Pathfinder::Strict | Pathfinder::Creatures;
    CompactAStar floor(from, to, radius, kFlags);
    Pathfinder check;
    if (floor.Find(limit) != expected || check.FindPath(from, to, limit, kFlags) != expected
        || check.GetRoute() != floor.Route()) {
        state.SkipWithError("the floor search left its square or found another answer or route");
        return;
    }
    RunAgainstFloor(
        state, [&] { benchmark::DoNotOptimize(floor.Find(limit)); },
        [&] {
            Pathfinder finder;
            if (finder.FindPath(from, to, limit, kFlags) != expected)
                state.SkipWithError("unexpected answer");
            benchmark::DoNotOptimize(finder.GetRoute().data());
        });
    state.counters["goal"] = kPathGoal;
}

void FloorOnly(benchmark::State &state, const Position &from, const Position &to, int radius, int32_t limit)
{
    CompactAStar floor(from, to, radius, Pathfinder::Strict | Pathfinder::Creatures);
    for (auto _ : state)
        benchmark::DoNotOptimize(floor.Find(limit));
}

const Position kOpenFrom(kCentre.x - 10, kCentre.y, 7);
const Position kOpenTo(kCentre.x + 10, kCentre.y, 7);
constexpr int kOpenRadius = 24;

void BM_FindPathOpen20Floor(benchmark::State &state)
{
    World world;
    FloorOnly(state, kOpenFrom, kOpenTo, kOpenRadius, 10000);
}
BENCHMARK(BM_FindPathOpen20Floor)->Unit(benchmark::kMicrosecond);

void BM_FindPathOpen20(benchmark::State &state)
{
    World world;
    FindPathAgainstFloor(state, kOpenFrom, kOpenTo, Pathfinder::Found, kOpenRadius, 10000);
}
BENCHMARK(BM_FindPathOpen20)->Unit(benchmark::kMicrosecond);

// Far outside the window: every cell is asked of the minimap, and the
// target is walled in, so the search runs to its node limit.
const Position kFarFrom(3000, 3000, 7);
const Position kFarTo(3030, 3000, 7);
constexpr int kFarRadius = 160;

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
    FloorOnly(state, kFarFrom, kFarTo, kFarRadius, int32_t(state.range(0)));
}
BENCHMARK(BM_FindPathUnreachableFloor)->Arg(1000)->Arg(2000)->Arg(5000)->Arg(10000)->Arg(20000)
    ->Unit(benchmark::kMicrosecond);

// The goal: at every node limit.
void BM_FindPathUnreachable(benchmark::State &state)
{
    World world;
    WallInFarTarget();
    FindPathAgainstFloor(state, kFarFrom, kFarTo, Pathfinder::NodeLimit, kFarRadius, int32_t(state.range(0)));
}
BENCHMARK(BM_FindPathUnreachable)->Arg(1000)->Arg(2000)->Arg(5000)->Arg(10000)->Arg(20000)
    ->Unit(benchmark::kMicrosecond);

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
    return RunWorldBenchmarks(argc, argv);
}
