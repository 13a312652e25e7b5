#include "world/Pathfinder.h"

#include "world/Creature.h"
#include "world/Direction.h"
#include "world/ExploredMap.h"
#include "world/GameMap.h"
#include "world/Tile.h"
#include "world/WorldContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace {

// One cell of the search's floor as the search knows it: its node's cost
// from the start (g), its estimate to the target (h, fixed by the cell) and
// g + h (f), and in one word the stamp of the search that reached it, its
// base cost and its state (the step that entered it, or one of the states
// below). A cell whose stamp is not the search's is unseen.
struct Cell
{
    float g = 0.0f;
    float f = 0.0f;
    float h = 0.0f;
    uint32_t mark = 0;
};
constexpr uint32_t kStart = 8, kBlocked = 9, kStateMask = 0xf;
constexpr int kBaseShift = 4, kStampShift = 12;
constexpr uint32_t kStampMask = ~0u << kStampShift, kStampLimit = 1u << (32 - kStampShift);

// The eight neighbours in the order they are tried.
struct Step
{
    int8_t dx;
    int8_t dy;
    uint8_t direction;
    float costFactor;  // per unit of base cost
};
constexpr Step kSteps[8] = {
    {-1, -1, Direction::Toward(-1, -1), 0.03f}, {-1, 0, Direction::Toward(-1, 0), 0.01f},
    {-1, 1, Direction::Toward(-1, 1), 0.03f},   {0, -1, Direction::Toward(0, -1), 0.01f},
    {0, 1, Direction::Toward(0, 1), 0.01f},     {1, -1, Direction::Toward(1, -1), 0.03f},
    {1, 0, Direction::Toward(1, 0), 0.01f},     {1, 1, Direction::Toward(1, 1), 0.03f},
};

// f's bits (f is never negative, so they order as f does) above the cell's
// index, in one word: an entry is written and read in one move.
struct OpenEntry
{
    OpenEntry() = default;
    OpenEntry(float f, uint32_t cell)
    {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        word = (uint64_t(bits) << 32) | cell;
    }
    uint32_t Key() const { return uint32_t(word >> 32); }
    float F() const
    {
        const uint32_t bits = Key();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    uint32_t Cell() const { return uint32_t(word); }
    uint64_t word;
};

// A binary min-heap on f that moves its entries exactly as std::push_heap
// and std::pop_heap do with the comparison a.f > b.f, so entries of equal f
// come out in the same order; the larger child is chosen without a branch.
// Its room is kept between searches (it only grows); the search holds the
// size, and makes room for eight more entries before each expansion, so
// that size and storage stay in registers.
class OpenHeap
{
public:
    explicit OpenHeap(std::vector<OpenEntry> &room) : m_room(room), m_heap(room.data()), m_capacity(room.size()) {}

    bool Empty() const { return m_size == 0; }

    // Room for n more pushes.
    void Reserve(size_t n)
    {
        if (m_capacity - m_size < n) {
            m_room.resize(m_room.size() * 2 + 256);
            m_heap = m_room.data();
            m_capacity = m_room.size();
        }
    }

    void Push(OpenEntry entry) { SiftUp(m_size++, entry); }

    OpenEntry Pop()
    {
        OpenEntry *heap = m_heap;
        const OpenEntry top = heap[0];
        const size_t n = --m_size;
        if (n == 0)
            return top;
        const OpenEntry last = heap[n];
        // The hole left at the top goes down to a leaf by the smaller child,
        // then the last entry rises into it from there.
        size_t hole = 0;
        size_t child = 0;
        while (child < (n - 1) / 2) {
            child = 2 * (child + 1);
            child -= size_t(heap[child].Key() > heap[child - 1].Key());
            heap[hole] = heap[child];
            hole = child;
        }
        if ((n & 1) == 0 && child == (n - 2) / 2) {
            child = 2 * (child + 1);
            heap[hole] = heap[child - 1];
            hole = child - 1;
        }
        SiftUp(hole, last);
        return top;
    }

private:
    void SiftUp(size_t hole, OpenEntry entry)
    {
        OpenEntry *heap = m_heap;
        while (hole > 0) {
            const size_t parent = (hole - 1) / 2;
            if (!(heap[parent].Key() > entry.Key()))
                break;
            heap[hole] = heap[parent];
            hole = parent;
        }
        heap[hole] = entry;
    }

    std::vector<OpenEntry> &m_room;
    OpenEntry *m_heap;
    size_t m_size = 0;
    size_t m_capacity;
};

constexpr uint32_t kNoCell = ~0u;

// The index step of kSteps[k] in a table of rows this long.
constexpr uint32_t StepOffset(int k, int rowLength) { return uint32_t(kSteps[k].dy * rowLength + kSteps[k].dx); }

// The cells of a square of the floor around the start in one flat table,
// neighbours at fixed offsets: what nearly every search needs. A cell on the
// square's edge is not expanded (the search starts again in PagedCells).
// Kept between searches; a cell stamped by an earlier search reads as unseen.
class FlatCells
{
    static constexpr int kBits = 9;
    static constexpr int kSide = 1 << kBits;
    static constexpr uint32_t kMask = kSide - 1;

public:
    // What a search reads and writes, in plain values it keeps in registers.
    struct View
    {
        // The cell (x, y), kNoCell outside the square.
        uint32_t IndexOf(int x, int y) const
        {
            const unsigned cx = unsigned(x - x0), cy = unsigned(y - y0);
            return cx < unsigned(kSide) && cy < unsigned(kSide) ? uint32_t(cy << kBits | cx) : kNoCell;
        }
        Cell &At(uint32_t i) const { return cells[i]; }
        // Counted from (x0, y0).
        int X(uint32_t i) const { return int(i & kMask); }
        int Y(uint32_t i) const { return int(i >> kBits); }
        // Whether every neighbour of i lies in the square.
        static bool Expandable(uint32_t i)
        {
            return (i & kMask) - 1 < uint32_t(kSide - 2) && (i >> kBits) - 1 < uint32_t(kSide - 2);
        }
        // The neighbour of i by kSteps[k], for an expandable i.
        static uint32_t Neighbour(uint32_t i, int k) { return i + Offset(k); }
        // The cell that kSteps[k] leads from into i.
        static uint32_t Parent(uint32_t i, int k) { return i - Offset(k); }
        // From a table: one load in the walk back's chain from cell to cell.
        static uint32_t Offset(int k) { return kOffsets[k]; }
        static constexpr uint32_t kOffsets[8] = {
            StepOffset(0, kSide), StepOffset(1, kSide), StepOffset(2, kSide), StepOffset(3, kSide),
            StepOffset(4, kSide), StepOffset(5, kSide), StepOffset(6, kSide), StepOffset(7, kSide),
        };

        Cell *cells;
        int x0;  // of the square's first cell
        int y0;
        uint32_t stamp;  // in place in a mark
    };

    // Lays the square around from and forgets every cell.
    View Begin(const Position &from)
    {
        if (m_cells.empty())
            m_cells.resize(size_t(kSide) << kBits);
        if (++m_stamp == kStampLimit) {
            std::fill(m_cells.begin(), m_cells.end(), Cell());
            m_stamp = 1;
        }
        return View{m_cells.data(), std::clamp(int(from.x) - kSide / 2, 0, 65536 - kSide),
                    std::clamp(int(from.y) - kSide / 2, 0, 65536 - kSide), m_stamp << kStampShift};
    }

private:
    std::vector<Cell> m_cells;
    uint32_t m_stamp = 0;
};

// Any cell of the search's floor (each coordinate 0..65535, neighbours
// wrapping as the coordinates do), in blocks of 32 x 32 made as the search
// reaches them: for the searches that leave FlatCells' square. A cell's
// index is its block's number above its place in the block. Blocks are
// kept for later searches, with stamps as in FlatCells.
class PagedCells
{
public:
    // The search's access, as FlatCells::View.
    struct View
    {
        uint32_t IndexOf(int x, int y) const { return paged->IndexOf(x, y); }
        Cell &At(uint32_t i) const { return paged->At(i); }
        int X(uint32_t i) const { return paged->X(i); }
        int Y(uint32_t i) const { return paged->Y(i); }
        static bool Expandable(uint32_t) { return true; }
        uint32_t Neighbour(uint32_t i, int k) const
        {
            return IndexOf(uint16_t(X(i) + kSteps[k].dx), uint16_t(Y(i) + kSteps[k].dy));
        }
        uint32_t Parent(uint32_t i, int k) const
        {
            return IndexOf(uint16_t(X(i) - kSteps[k].dx), uint16_t(Y(i) - kSteps[k].dy));
        }

        PagedCells *paged;
        uint32_t stamp;
        static constexpr int x0 = 0;
        static constexpr int y0 = 0;
    };

    View Begin()
    {
        m_numbers.clear();
        m_keys.clear();
        m_lastKey = ~0u;
        if (++m_stamp == kStampLimit) {
            for (const std::unique_ptr<Cell[]> &block : m_blocks)
                std::fill_n(block.get(), kArea, Cell());
            m_stamp = 1;
        }
        return View{this, m_stamp << kStampShift};
    }

    uint32_t IndexOf(int x, int y)
    {
        const uint32_t key = uint32_t(y >> kBits) << 16 | uint32_t(x >> kBits);
        if (key != m_lastKey) {
            m_lastNumber = Number(key);
            m_lastKey = key;
        }
        return m_lastNumber << (2 * kBits) | uint32_t(y & kMask) << kBits | uint32_t(x & kMask);
    }
    Cell &At(uint32_t i) { return m_blocks[i >> (2 * kBits)][i & (kArea - 1)]; }
    int X(uint32_t i) const { return int((m_keys[i >> (2 * kBits)] & 0xffff) << kBits | (i & kMask)); }
    int Y(uint32_t i) const { return int((m_keys[i >> (2 * kBits)] >> 16) << kBits | ((i >> kBits) & kMask)); }

private:
    static constexpr int kBits = 5;
    static constexpr uint32_t kMask = (1u << kBits) - 1;
    static constexpr size_t kArea = size_t(1) << (2 * kBits);

    // The number of the block of key in this search, made when new.
    uint32_t Number(uint32_t key)
    {
        const auto found = m_numbers.emplace(key, uint32_t(m_keys.size()));
        if (found.second) {
            m_keys.push_back(key);
            if (m_blocks.size() < m_keys.size())
                m_blocks.emplace_back(new Cell[kArea]);
        }
        return found.first->second;
    }

    std::unordered_map<uint32_t, uint32_t> m_numbers;  // block key -> number
    std::vector<uint32_t> m_keys;                      // by number
    std::vector<std::unique_ptr<Cell[]>> m_blocks;
    uint32_t m_stamp = 0;
    uint32_t m_lastKey = ~0u;
    uint32_t m_lastNumber = 0;
};

// What a search needs besides its answer, kept between searches (they run on
// the main thread one at a time) so that a short one allocates nothing.
struct Workspace
{
    FlatCells flat;
    PagedCells paged;
    std::vector<OpenEntry> open;
    std::vector<Position> creatures;
    std::vector<uint8_t> walk;  // the route's steps back from the target
};

constexpr uint8_t kLeftCells = 0xff;

// The explored map's cells, asked for once a search first reaches a cell
// outside the window.
struct ExploredReader
{
    bool asked = false;
    std::shared_ptr<ExploredMap> map;
    std::unique_ptr<ExploredMap::CellReader> cells;
};

// What a search knows of a cell: its base cost, with this when it may be
// entered.
constexpr uint32_t kEnterable = 0x100;

// The cell (x, y, z) of the explored map, asked for on the first call.
[[gnu::noinline]] uint32_t ReadExplored(ExploredReader &explored, int x, int y, uint8_t z, bool strict)
{
    if (!explored.asked) {
        explored.asked = true;
        explored.map = ExploredMap::Current();
        if (explored.map)
            explored.cells = explored.map->ReadCells();
    }
    // Never seen: walkable, but expensive.
    uint8_t base = 255;
    const bool enterable = !explored.cells
                           || explored.cells->Examine(Position(uint16_t(x), uint16_t(y), z), strict, base);
    return base | (enterable ? kEnterable : 0);
}

// Whether a cell can be entered, and at what base cost: in the local
// player's map window (a rectangle, empty when the search's floor is not in
// it) from the map's walk cells, elsewhere from the explored map. Asked once
// per cell, since nothing changes during a search; blocking creatures are
// marked in the cell table before the search starts. Plain values, so that
// a search keeps them in registers; the explored map is read out of line.
struct CellSource
{
    bool InWindow(int x, int y) const
    {
        return unsigned(x - windowX0) < windowColumns && unsigned(y - windowY0) < windowRows;
    }
    // The base cost, with kEnterable when the cell may be entered.
    uint32_t operator()(int x, int y, bool strict) const
    {
        if (unsigned(x - mapX0) < mapColumns && unsigned(y - mapY0) < mapRows) {
            const unsigned column = unsigned(x - slotsX0), row = unsigned(y - slotsY0);
            const WalkCell walk = walkCells[(column * GameMap::kRows + row) * GameMap::kFloors];
            return walk.groundSpeed | (world && walk.IsWalkableGround(strict) ? kEnterable : 0);
        }
        if (InWindow(x, y))
            return 100;
        return ReadExplored(*explored, x + originX, y + originY, z, strict);
    }
    // The same source for coordinates counted from (x0, y0).
    CellSource From(int x0, int y0) const
    {
        CellSource shifted = *this;
        shifted.originX += x0;
        shifted.originY += y0;
        shifted.windowX0 -= x0;
        shifted.windowY0 -= y0;
        shifted.mapX0 -= x0;
        shifted.mapY0 -= y0;
        shifted.slotsX0 -= x0;
        shifted.slotsY0 -= y0;
        return shifted;
    }

    const WalkCell *walkCells;  // of the map's slots on the search's floor
    ExploredReader *explored;
    bool world;           // a world state exists (else no tile is walkable)
    uint8_t z;
    int originX = 0;      // of the coordinates asked for
    int originY = 0;
    int windowX0;
    int windowY0;
    unsigned windowColumns;
    unsigned windowRows;
    int mapX0;            // the window's cells in the map's slots
    int mapY0;
    unsigned mapColumns;
    unsigned mapRows;
    int slotsX0;          // the map's slots (GameMap::SlotIndex)
    int slotsY0;
};

// The search itself over one kind of cell table; kLeftCells when it reached
// a cell it cannot expand. blocked lists the cells that creatures hold. Out
// of line: inlined into FindPath, its loop spills the values it keeps.
template <typename Cells>
[[gnu::noinline]] uint8_t Search(const Cells cells, std::vector<OpenEntry> &openRoom, const Position &from,
                                 const Position &to, int32_t nodeLimit, bool strictSearch,
                                 const std::vector<Position> &blocked, CellSource examine, std::vector<uint8_t> &walk,
                                 std::vector<uint8_t> &route)
{
    const uint32_t stamp = cells.stamp;
    for (const Position &p : blocked) {
        const uint32_t i = cells.IndexOf(p.x, p.y);
        if (i != kNoCell)
            cells.At(i).mark = stamp | kBlocked;
    }
    const uint32_t target = cells.IndexOf(to.x, to.y);
    const uint32_t start = cells.IndexOf(from.x, from.y);
    cells.At(start) = Cell{0.0f, 0.0f, 0.0f, stamp | kStart};
    // Cells are asked for and measured in the table's coordinates.
    const CellSource source = examine.From(cells.x0, cells.y0);
    const int toX = int(to.x) - cells.x0, toY = int(to.y) - cells.y0;
    size_t nodes = 1;
    OpenHeap open(openRoom);
    uint32_t best = kNoCell;
    uint32_t current = start;

    for (;;) {
        if (int64_t(nodes) > int64_t(nodeLimit))
            return Pathfinder::NodeLimit;
        const Cell here = cells.At(current);
        if (current == target && (best == kNoCell || cells.At(best).g > here.g))
            best = current;
        if (best != kNoCell && here.f >= cells.At(best).g)
            break;
        if (!Cells::Expandable(current))
            return kLeftCells;
        open.Reserve(8);
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k) {
            const uint32_t n = cells.Neighbour(current, k);
            Cell &cell = cells.At(n);
            const float factor = kSteps[k].costFactor;
            if ((cell.mark & kStampMask) != stamp) {
                const int nx = cells.X(n), ny = cells.Y(n);
                const bool isTarget = n == target;
                const uint32_t known = source(nx, ny, strictSearch && !isTarget);
                if (!(known & kEnterable) && !isTarget) {
                    cell.mark = stamp | kBlocked;
                    continue;
                }
                const uint32_t base = known & 0xff;
                ++nodes;
                const float ex = float(toX - nx);
                const float ey = float(toY - ny);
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
            open.Push(OpenEntry(cell.f, n));
        }

        uint32_t next = kNoCell;
        while (!open.Empty()) {
            const OpenEntry entry = open.Pop();
            if (entry.F() == cells.At(entry.Cell()).f) {
                next = entry.Cell();
                break;
            }
        }
        if (next == kNoCell)
            break;
        current = next;
    }

    if (best == kNoCell)
        return Pathfinder::NoRoute;
    // Back along the entering steps into room kept between searches, so
    // that the route is allocated once; the steps nearest the start are the
    // last ones. Written through a plain pointer: a byte stored through the
    // vector would make it read its ends again at every step.
    uint8_t *steps = walk.data();
    size_t room = walk.size();
    size_t length = 0;
    for (uint32_t i = best;;) {
        const uint32_t state = cells.At(i).mark & kStateMask;
        if (state == kStart)
            break;
        if (length == room) {
            walk.resize(room * 2 + 256);
            steps = walk.data();
            room = walk.size();
        }
        steps[length++] = kSteps[state].direction;
        i = cells.Parent(i, int(state));
    }
    route.assign(steps + length - std::min(length, Pathfinder::kMaxSteps), steps + length);
    return Pathfinder::Found;
}

} // namespace

uint8_t Pathfinder::FindPath(const Position &from, const Position &to, int32_t nodeLimit, int32_t flags)
{
    m_route.clear();
    if (from == to)
        return AlreadyThere;
    if (from.z != to.z)
        return NoRoute;

    static thread_local Workspace workspace;
    const GameMap &map = GameMap::Instance();
    const std::shared_ptr<Creature> player = WorldContext::LocalPlayer();
    const Position centre = map.GetCentre();
    const WorldContext *world = WorldContext::Current();
    // Where a creature blocks walking (the creature test of Tile::IsWalkable).
    std::vector<Position> &creatures = workspace.creatures;
    creatures.clear();
    if (world && (flags & Creatures) != 0)
        world->WalkBlockingCreaturePositions(player.get(), creatures);
    // A target tile that cannot be entered (Tile::IsWalkable, not strict).
    const int targetSlot = GameMap::SlotIndex(centre, to);
    if (targetSlot >= 0 && map.TileInSlot(targetSlot)) {
        if (!world || !map.WalkCellInSlot(targetSlot).IsWalkableGround(false)
            || std::find(creatures.begin(), creatures.end(), to) != creatures.end())
            return NoRoute;
    }
    // Fetched and locked on the first cell outside the window, for the rest
    // of the search.
    ExploredReader explored;

    // The local player's map window (Creature::IsInMapWindow) on the search's
    // floor, fixed for the search: cells in it are read from the map.
    const Position playerAt = player ? player->GetPosition() : Position();
    const bool floorInWindow =
        player && Position::IsInRange(playerAt, Position(playerAt.x, playerAt.y, from.z), GameMap::kWest, GameMap::kNorth);
    CellSource source;
    source.walkCells = &map.WalkCellInSlot(0) + (from.z < GameMap::kFloors ? from.z : 0);
    source.explored = &explored;
    source.world = world != nullptr;
    source.z = from.z;
    source.windowX0 = int(playerAt.x) - GameMap::kWest;
    source.windowY0 = int(playerAt.y) - GameMap::kNorth;
    source.windowColumns = floorInWindow ? unsigned(2 * GameMap::kWest + 2) : 0u;
    source.windowRows = floorInWindow ? unsigned(2 * GameMap::kNorth + 2) : 0u;
    source.slotsX0 = int(centre.x) - GameMap::kWest;
    source.slotsY0 = int(centre.y) - GameMap::kNorth;
    const int slotColumns = from.z < GameMap::kFloors ? GameMap::kColumns : 0;
    source.mapX0 = std::max(source.windowX0, source.slotsX0);
    source.mapY0 = std::max(source.windowY0, source.slotsY0);
    source.mapColumns = unsigned(std::max(0, std::min(source.windowX0 + int(source.windowColumns),
                                                      source.slotsX0 + slotColumns) - source.mapX0));
    source.mapRows = unsigned(std::max(0, std::min(source.windowY0 + int(source.windowRows),
                                                   source.slotsY0 + GameMap::kRows) - source.mapY0));

    // Creatures block their cells in the window, but the target's (the tile
    // test above has answered for it).
    creatures.erase(std::remove_if(creatures.begin(), creatures.end(),
                                   [&](const Position &p) {
                                       return p.z != from.z || p == to || !source.InWindow(p.x, p.y)
                                              || GameMap::SlotIndex(centre, p) < 0;
                                   }),
                    creatures.end());
    const bool strictSearch = (flags & Strict) != 0;
    const uint8_t result = Search(workspace.flat.Begin(from), workspace.open, from, to, nodeLimit, strictSearch, creatures,
                                  source, workspace.walk, m_route);
    if (result != kLeftCells)
        return result;
    return Search(workspace.paged.Begin(), workspace.open, from, to, nodeLimit, strictSearch, creatures, source,
                  workspace.walk, m_route);
}
