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
#include <cstring>
#include <optional>
#include <vector>

namespace {

// Times the path finder, the moving of the map window and the map's tick on a small world built
// for each purpose. For the compared searches a World is set up first, then any walls, then a
// CompactAStar, which copies what it needs of the cells when it is constructed; later changes to
// the ground would not reach it. Both searches are run once untimed and must agree before
// RunAgainstFloor times them in turns. Map, minimap and player session are shared singletons, so
// the order of this set-up matters.
const Position kCentre(1000, 1000, 7);

// Covers 24 by 16 tiles, from 11 west and 7 north of the centre to 12 east and 8 south. Tiles that
// already hold an item are left as they are, so filling the same place again does not stack more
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
    // The session member is declared first, so it exists before this body touches the map and is
    // destroyed after the player. The window is centred before the floor is filled, because the
    // tiles are asked for at positions around that centre.
    World()
    {
        GameMap::Instance().SetCentre(kCentre);
        FillFloor(kCentre, WorldFixture::Ground);
        player = Creature::Create(1);
        player->SetHealthPercent(100);
        player->SetPosition(kCentre);
        PlayerSession::Instance().localPlayer = player;
    }
    // Drops the shared reference before the members go, so the player session does not keep this
    // world's creature after the session has ended.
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
// equal f leave the heap, the end test, blocking creatures) over the
// plainest compact state: the cells of a square around the start read
// beforehand from the same tiles, walk cells and minimap into one flat
// table (what the search may know of them, as the path finder asks it once
// per cell), a flat table of node indices, nodes of 16 bytes, a heap of
// 8-byte entries handled by std::push_heap and std::pop_heap. Its route
// must equal the project's.
class CompactAStar
{
public:
    static constexpr uint8_t kLeftSquare = 255;

    // Copies the square of cells around the start once, outside the timed searches. With radius 24
    // the side is 49 and the table has 2401 cells, stored row by row. Cells inside the player's
    // window come from the map, the others from the minimap.
    CompactAStar(const Position &from, const Position &to, int radius, int flags)
        : m_from(from), m_to(to), m_x0(int(from.x) - radius), m_y0(int(from.y) - radius), m_side(2 * radius + 1),
          m_flags(flags), m_cells(size_t(m_side) * size_t(m_side)), m_known(m_cells.size())
    {
        const GameMap &map = GameMap::Instance();
        const Position centre = map.GetCentre();
        const WorldContext *state = WorldContext::Current();
        const std::shared_ptr<Creature> player = WorldContext::LocalPlayer();
        const Position at = player ? player->GetPosition() : Position();
        // The two positions differ in z alone, so this asks whether the start's floor is within
        // range of the player's, whatever the x and y.
        const bool floorInWindow =
            player && Position::IsInRange(at, Position(at.x, at.y, from.z), GameMap::kWest, GameMap::kNorth);
        const int wx0 = int(at.x) - GameMap::kWest, wx1 = int(at.x) + GameMap::kWest + 1;
        const int wy0 = int(at.y) - GameMap::kNorth, wy1 = int(at.y) + GameMap::kNorth + 1;
        const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(-1);
        Minimap::Reader explored(*minimap);
        for (int cy = 0; cy < m_side; ++cy)
            for (int cx = 0; cx < m_side; ++cx) {
                const int x = m_x0 + cx, y = m_y0 + cy;
                const Position p(uint16_t(x), uint16_t(y), from.z);
                uint16_t &known = m_known[size_t(cy * m_side + cx)];
                if (floorInWindow && x >= wx0 && x <= wx1 && y >= wy0 && y <= wy1) {
                    const int slot = GameMap::SlotIndex(centre, p);
                    // No slot for a cell inside the window: it gets base cost 100 and no walk bit,
                    // so it can be entered only as the target. It is also left out of m_inWindow,
                    // so no creature blocks it.
                    if (slot < 0) {
                        known = 100;
                        continue;
                    }
                    const WalkCell walk = map.WalkCellInSlot(slot);
                    // The low byte is the base cost and the two bits above it say who may enter.
                    // Speed 150 on ground open to both kinds of search gives 150 + 256 + 512 =
                    // 918.
                    known = uint16_t(walk.groundSpeed | (state && walk.IsWalkableGround(false) ? kWalkable : 0)
                                     | (state && walk.IsWalkableGround(true) ? kStrictWalkable : 0));
                    m_inWindow.push_back(cy * m_side + cx);
                } else {
                    // The strict bit needs the minimap's walkable flag set and the rest of mask 6
                    // clear; the plain bit looks at the walkable flag alone.
                    const MinimapCell cell = explored.GetCell(p);
                    known = uint16_t(cell.speed | ((cell.flags & MinimapCell::Walkable) != 0 ? kWalkable : 0)
                                     | ((cell.flags & 6) == MinimapCell::Walkable ? kStrictWalkable : 0));
                }
            }
    }

    // Pathfinder's result codes; left the square: kLeftSquare.
    uint8_t Find(int32_t nodeLimit)
    {
        // The vectors are cleared but keep their memory, so repeated searches on one object soon
        // stop allocating.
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
        // A target whose tile is on the map is refused before any search if it cannot be walked on
        // or a listed creature stands there. Without a slot or a tile, nothing is decided here and
        // the search goes on.
        const int targetSlot = GameMap::SlotIndex(centre, m_to);
        if (targetSlot >= 0 && map.TileInSlot(targetSlot)
            && (!state || !map.WalkCellInSlot(targetSlot).IsWalkableGround(false)
                || std::find(m_creatures.begin(), m_creatures.end(), m_to) != m_creatures.end()))
            return Pathfinder::NoRoute;
        // Raising the stamp makes the marks of all cells out of date at once, without touching the
        // table. When the counter wraps to 0 the cells are really cleared, since otherwise marks
        // left from an early search could count as current again.
        if (++m_stamp == 0) {
            std::fill(m_cells.begin(), m_cells.end(), Cell());
            m_stamp = 1;
        }
        // Creatures block only cells that were read from the map and lie on the start's floor. The
        // target is left out, having been dealt with above.
        for (const Position &p : m_creatures)
            if (p.z == m_from.z && p != m_to && GameMap::SlotIndex(centre, p) >= 0) {
                const int c = CellOf(p.x, p.y);
                if (c >= 0 && std::find(m_inWindow.begin(), m_inWindow.end(), c) != m_inWindow.end())
                    Mark(c) = kBlocked;
            }
        m_nodes.clear();
        // The start has cost 0 and base 0, so no way back to it can be cheaper and it is never
        // entered in the heap. Its parent of -1 is what ends the walk back along the route.
        m_nodes.push_back({0.0f, 0.0f, -1, uint32_t(CellOf(m_from.x, m_from.y)) << 8});
        Mark(int(m_nodes[0].cellAndBase >> 8)) = 0;
        m_open.clear();
        // Compares only the upper half, the bits of f, which order like the numbers themselves
        // because costs are not negative. The reversed test puts the smallest f on top. The node
        // index is ignored on purpose: comparing it too would change the order of equal entries
        // and perhaps the route.
        const auto later = [](uint64_t a, uint64_t b) { return (a >> 32) > (b >> 32); };
        const bool strictSearch = (m_flags & Pathfinder::Strict) != 0;
        const int targetCell = CellOf(m_to.x, m_to.y);
        int32_t best = -1;
        int32_t current = 0;
        for (;;) {
            // Tested before a node is expanded, not at each new node. With a limit of 1000, a
            // search holding exactly 1000 nodes still expands once more and may reach 1008 before
            // it stops.
            if (int64_t(m_nodes.size()) > int64_t(nodeLimit))
                return Pathfinder::NodeLimit;
            // A copy, not a reference: the push_back further down may move the whole vector while
            // this node is still in use.
            const Node here = m_nodes[size_t(current)];
            const int cell = int(here.cellAndBase >> 8);
            if (cell == targetCell && (best < 0 || m_nodes[size_t(best)].g > here.g))
                best = current;
            // The target's own h is 0, so as soon as the target comes off the heap its f equals
            // the best cost and the search ends in that same pass.
            if (best >= 0 && here.g + here.h >= m_nodes[size_t(best)].g)
                break;
            const int cx = cell % m_side, cy = cell / m_side;
            // West to east, and north to south within each column. The order decides which of
            // several equally cheap routes is found, so changing it could break the comparison
            // with the project's route.
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    if (dx == 0 && dy == 0)
                        continue;
                    const int nx = cx + dx, ny = cy + dy;
                    // Nothing is known beyond the square, so the search gives up with its own
                    // code; skipping the cell could quietly yield a different route.
                    if (nx < 0 || ny < 0 || nx >= m_side || ny >= m_side)
                        return kLeftSquare;
                    const int n = ny * m_side + nx;
                    int32_t &mark = Mark(n);
                    if (mark == kBlocked)
                        continue;
                    // A diagonal step costs three times a straight one: on ground of base cost 100
                    // they are 3.0 and 1.0, so two straight steps are cheaper than one diagonal.
                    const float factor = dx && dy ? 0.03f : 0.01f;
                    int32_t index = mark;
                    if (index == kUnseen) {
                        const uint16_t known = m_known[size_t(n)];
                        const uint8_t base = uint8_t(known);
                        const bool isTarget = n == targetCell;
                        // The target passes whatever its walk bits say; other cells need the bit
                        // that fits the search. A refused cell is marked blocked, so for the rest
                        // of this search it is turned away by its mark.
                        if (!(known & (strictSearch && !isTarget ? kStrictWalkable : kWalkable)) && !isTarget) {
                            mark = kBlocked;
                            continue;
                        }
                        // The index is taken before the push, so it is the place the new node will
                        // have. The cell's mark holds it, which is how later neighbours find the
                        // same node.
                        index = int32_t(m_nodes.size());
                        mark = index;
                        const float ex = float(int(m_to.x) - (m_x0 + nx));
                        const float ey = float(int(m_to.y) - (m_y0 + ny));
                        m_nodes.push_back({here.g + float(base) * factor, std::sqrt(ex * ex + ey * ey), current,
                                           uint32_t(n) << 8 | base});
                    } else {
                        Node &node = m_nodes[size_t(index)];
                        const float g = here.g + float(node.cellAndBase & 0xff) * factor;
                        // An equal cost changes nothing, so the parent found first stays. A
                        // cheaper way is taken even if the node was expanded earlier, and the push
                        // below then brings it up again.
                        if (g >= node.g)
                            continue;
                        node.g = g;
                        node.parent = current;
                    }
                    const Node &node = m_nodes[size_t(index)];
                    // A node whose cost fell gets a second entry, and the older one stays in the
                    // heap, as std::push_heap offers no way to alter an entry in place.
                    m_open.push_back(Entry(node.g + node.h, index));
                    std::push_heap(m_open.begin(), m_open.end(), later);
                }
            int32_t next = -1;
            while (!m_open.empty()) {
                std::pop_heap(m_open.begin(), m_open.end(), later);
                const uint64_t e = m_open.back();
                m_open.pop_back();
                const Node &node = m_nodes[size_t(uint32_t(e))];
                // An entry whose f no longer matches its node was overtaken by a cheaper way and
                // is dropped. Exact comparison works because Entry keeps the float's bits
                // unchanged and the sum is formed from the same two values.
                if (EntryF(e) == node.g + node.h) {
                    next = int32_t(uint32_t(e));
                    break;
                }
            }
            // An empty heap ends the search; if the target was not reached, best is still -1 and
            // the answer is NoRoute.
            if (next < 0)
                break;
            current = next;
        }
        if (best < 0)
            return Pathfinder::NoRoute;
        // Back from the target; the steps nearest the start are kept.
        for (int32_t i = best; m_nodes[size_t(i)].parent >= 0; i = m_nodes[size_t(i)].parent) {
            // Cell numbers are turned back into columns and rows to get the step. With a side of
            // 49, going from cell 1200 (column 24, row 24) to 1201 (column 25, row 24) is a step
            // of (1, 0).
            const int c = int(m_nodes[size_t(i)].cellAndBase >> 8);
            const int p = int(m_nodes[size_t(m_nodes[size_t(i)].parent)].cellAndBase >> 8);
            m_route.push_back(Direction::Toward(c % m_side - p % m_side, c / m_side - p / m_side));
        }
        // The route is stored last step first, so the surplus is cut from the front of the vector,
        // the end nearest the target.
        if (m_route.size() > Pathfinder::kMaxSteps)
            m_route.erase(m_route.begin(), m_route.end() - Pathfinder::kMaxSteps);
        return Pathfinder::Found;
    }
    const std::vector<uint8_t> &Route() const { return m_route; }

private:
    static constexpr int32_t kBlocked = -1;
    static constexpr int32_t kUnseen = -2;
    // A known cell: its base cost, and whether it may be entered.
    static constexpr uint16_t kWalkable = 0x100, kStrictWalkable = 0x200;
    struct Node
    {
        float g;
        float h;
        int32_t parent;
        // The shift by 8 leaves 24 bits for the cell. The largest square used here, of side 321,
        // has 103041 cells and fits easily.
        uint32_t cellAndBase;  // cell index above the base cost
    };
    struct Cell
    {
        int32_t mark = kUnseen;
        uint32_t stamp = 0;
    };
    // Packs f above the node index, so that one 64-bit value carries both through the heap; the
    // lower 32 bits give the index back.
    static uint64_t Entry(float f, int32_t node)
    {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return uint64_t(bits) << 32 | uint32_t(node);
    }
    static float EntryF(uint64_t e)
    {
        const uint32_t bits = uint32_t(e >> 32);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // Gives -1 for a place outside the square, which must be tested before the result is used as
    // an index.
    int CellOf(int x, int y) const
    {
        const int cx = x - m_x0, cy = y - m_y0;
        return cx < 0 || cy < 0 || cx >= m_side || cy >= m_side ? -1 : cy * m_side + cx;
    }
    // The first touch of a cell in a search resets it to unseen, which is why marks must be
    // reached through here and not through m_cells. The reference stays valid during the search,
    // since the table is not resized.
    int32_t &Mark(int cell)
    {
        Cell &c = m_cells[size_t(cell)];
        if (c.stamp != m_stamp) {
            c.stamp = m_stamp;
            c.mark = kUnseen;
        }
        return c.mark;
    }

    const Position m_from, m_to;
    const int m_x0, m_y0, m_side, m_flags;
    std::vector<Cell> m_cells;
    std::vector<uint16_t> m_known;
    std::vector<int> m_inWindow;  // known cells read from the map
    uint32_t m_stamp = 0;
    std::vector<Node> m_nodes;
    std::vector<uint64_t> m_open;
    std::vector<Position> m_creatures;
    std::vector<uint8_t> m_route;
};

// Reported beside the ratio as the counter "goal"; nothing here fails a run that exceeds it.
constexpr double kPathGoal = 1.2;

// The project's search and the floor's, which must give the same answer and
// the same route.
void FindPathAgainstFloor(benchmark::State &state, const Position &from, const Position &to, uint8_t expected,
                          int radius, int32_t limit)
{
    constexpr int32_t kFlags = Pathfinder::Strict | Pathfinder::Creatures;
    CompactAStar floor(from, to, radius, kFlags);
    Pathfinder check;
    // Run before any timing, so a floor that does different work cannot serve as the measure.
    // Where the expected answer is NodeLimit, the floor's route is empty and the project's must be
    // too.
    if (floor.Find(limit) != expected || check.FindPath(from, to, limit, kFlags) != expected
        || check.GetRoute() != floor.Route()) {
        state.SkipWithError("the floor search left its square or found another answer or route");
        return;
    }
    RunAgainstFloor(
        state, [&] { benchmark::DoNotOptimize(floor.Find(limit)); },
        [&] {
            // A new finder for each search, so its construction is part of the measured time,
            // while the floor object and its table are reused.
            Pathfinder finder;
            if (finder.FindPath(from, to, limit, kFlags) != expected)
                state.SkipWithError("unexpected answer");
            benchmark::DoNotOptimize(finder.GetRoute().data());
        });
    state.counters["goal"] = kPathGoal;
}

void FloorOnly(benchmark::State &state, const Position &from, const Position &to, int radius, int32_t limit)
{
    // Built ahead of the loop, so reading the cells is not in the floor's figure.
    CompactAStar floor(from, to, radius, Pathfinder::Strict | Pathfinder::Creatures);
    for (auto _ : state)
        benchmark::DoNotOptimize(floor.Find(limit));
}

const Position kOpenFrom(kCentre.x - 10, kCentre.y, 7);
const Position kOpenTo(kCentre.x + 10, kCentre.y, 7);
// The square spans x 966 to 1014 and y 976 to 1024 around the start at x 990, which leaves four
// columns beyond the target at x 1010.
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
// Wide enough for the search to use up the largest limit, 20000 nodes, before it comes to the
// edge, which would give kLeftSquare and skip the benchmark.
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
    // The walls must stand before the floor search is constructed, as it reads the minimap just
    // once.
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
    // One tile serves for the whole road: the position to update is passed separately, so the
    // tile's own place at (0, 0) does not matter.
    const auto ground = std::make_shared<Tile>(Position(0, 0, 7));
    ground->AddItem(CreateItem(WorldFixture::Ground, 1), -1);
    // The window ends at x 1012, so the road starts in the next column, 1013, and ends at 1072.
    // Its rows are 999 to 1001, between walls at 998 and 1002.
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
    // Captures the centre by reference, so each call fills the window where it stands after the
    // latest move.
    auto refill = [&] {
        for (int x = centre.x - 11; x <= centre.x + 12; ++x)
            for (int y = centre.y - 7; y <= centre.y + 8; ++y)
                for (int z = 0; z < GameMap::kFloors; ++z)
                    map.GetTile(Position(uint16_t(x), uint16_t(y), uint8_t(z)), true);
    };
    // The first complete fill is done untimed; the loop then measures the change caused by a
    // single step.
    refill();
    bool east = true;
    for (auto _ : state) {
        // Goes to 5001 and back to 5000 in turn, so the position does not drift however many
        // iterations are run.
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
    // The window offers 24 * 16 * 2 = 768 places, enough for 500 with one item on each. Because z
    // changes fastest, even counts fall on floor 6 and odd ones on floor 7, so floor 6 gets Glow
    // and floor 7 gets Sparkle.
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
