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
#include <optional>

namespace {

// One cell reached by the search (on the search's floor): its cost from the
// start (g), its estimate to the target (h, fixed by the cell), g + h (f),
// the cost of entering it and the step that entered it from its parent (an
// index into the node list; -1 for the start). No field is a single byte:
// stores of those may alias anything, and the search's state would be read
// again from memory after each one.
struct Node
{
    float g = 0.0f;
    float f = 0.0f;
    float h = 0.0f;
    int32_t parent = -1;
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t base = 100;
    uint16_t direction = 0;
};

// f's bits (f is never negative, so they order as f does) above the node
// index, in one word: an entry is written and read in one move.
struct OpenEntry
{
    OpenEntry() = default;
    OpenEntry(float f, int32_t node)
    {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        word = (uint64_t(bits) << 32) | uint32_t(node);
    }
    uint32_t Key() const { return uint32_t(word >> 32); }
    float F() const
    {
        const uint32_t bits = Key();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    int32_t Node() const { return int32_t(uint32_t(word)); }
    uint64_t word;
};

// A binary min-heap on f that moves its entries exactly as std::push_heap
// and std::pop_heap do with the comparison a.f > b.f, so entries of equal f
// come out in the same order; the larger child is chosen without a branch.
// Made for one search over room kept between searches (which only grows),
// so that its size and storage stay in registers.
class OpenHeap
{
public:
    explicit OpenHeap(std::vector<OpenEntry> &room) : m_room(room), m_heap(room.data()), m_capacity(room.size()) {}

    bool Empty() const { return m_size == 0; }

    void Push(OpenEntry entry)
    {
        if (m_size == m_capacity)
            Grow();
        SiftUp(m_size++, entry);
    }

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
    void Grow()
    {
        m_room.resize(m_room.size() * 2 + 256);
        m_heap = m_room.data();
        m_capacity = m_room.size();
    }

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

// Every cell of the search's floor that it looked at: the index of its node,
// or kBlocked for a cell that cannot be entered. Cells are kept in blocks of
// 32 x 32, made as the search reaches them; neighbours mostly share the block
// of the cell before. Blocks are kept for later searches: a cell stamped by
// an earlier search reads as unseen.
class CellTable
{
public:
    static constexpr int32_t kBlocked = -1;
    static constexpr int32_t kUnseen = -2;

    // Forgets every cell.
    void Begin()
    {
        m_keys.clear();
        m_lastKey = ~0u;
        if (++m_stamp == 0) {
            for (const std::unique_ptr<Slot[]> &block : m_blocks)
                std::fill_n(block.get(), kSide * kSide, Slot());
            m_stamp = 1;
        }
    }

    struct Slot
    {
        int32_t value = kUnseen;
        uint32_t stamp = 0;
    };

    // The slot of cell (x, y) of the search's floor (each 0..65535); read it
    // through Value.
    Slot *SlotOf(int x, int y)
    {
        const uint32_t key = (uint32_t(y >> kBits) << 16) | uint32_t(x >> kBits);
        if (key != m_lastKey) {
            m_last = FindBlock(key);
            m_lastKey = key;
        }
        return &m_last[(size_t(y & kMask) << kBits) | size_t(x & kMask)];
    }
    // The node index or kBlocked, kUnseen when never looked at.
    int32_t &Value(Slot *slot)
    {
        if (slot->stamp != m_stamp) {
            slot->stamp = m_stamp;
            slot->value = kUnseen;
        }
        return slot->value;
    }
    int32_t &At(int x, int y) { return Value(SlotOf(x, y)); }

    // Whether every neighbour of (x, y) lies in its block, at SlotOf + Offset.
    static bool AllNeighboursInBlock(int x, int y) { return ((x + 1) & kMask) > 1 && ((y + 1) & kMask) > 1; }
    static std::ptrdiff_t Offset(int dx, int dy) { return std::ptrdiff_t(dy) * kSide + dx; }

private:
    static constexpr int kBits = 5;
    static constexpr int kSide = 1 << kBits;
    static constexpr int kMask = kSide - 1;

    Slot *FindBlock(uint32_t key)
    {
        for (size_t i = 0; i < m_keys.size(); ++i)
            if (m_keys[i] == key)
                return m_blocks[i].get();
        m_keys.push_back(key);
        if (m_blocks.size() < m_keys.size())
            m_blocks.emplace_back(new Slot[kSide * kSide]);
        return m_blocks[m_keys.size() - 1].get();
    }

    std::vector<uint32_t> m_keys;                 // of this search, in the order of m_blocks
    std::vector<std::unique_ptr<Slot[]>> m_blocks;
    uint32_t m_stamp = 0;
    uint32_t m_lastKey = ~0u;
    Slot *m_last = nullptr;
};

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

// What a search needs besides its answer, kept between searches (they run on
// the main thread one at a time) so that a short one allocates nothing.
struct Workspace
{
    std::vector<Node> nodes;
    CellTable cells;
    std::vector<OpenEntry> open;
    std::vector<Position> creatures;
};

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
    std::shared_ptr<ExploredMap> exploredMap;
    std::unique_ptr<ExploredMap::CellReader> explored;
    bool exploredAsked = false;

    // The local player's map window (Creature::IsInMapWindow) on the search's
    // floor, fixed for the search: cells in it are read from the map.
    const Position playerAt = player ? player->GetPosition() : Position();
    const bool floorInWindow =
        player && Position::IsInRange(playerAt, Position(playerAt.x, playerAt.y, from.z), GameMap::kWest, GameMap::kNorth);
    const int windowX0 = int(playerAt.x) - GameMap::kWest, windowX1 = int(playerAt.x) + GameMap::kWest + 1;
    const int windowY0 = int(playerAt.y) - GameMap::kNorth, windowY1 = int(playerAt.y) + GameMap::kNorth + 1;
    const auto inWindow = [&](int x, int y) {
        return floorInWindow && x >= windowX0 && x <= windowX1 && y >= windowY0 && y <= windowY1;
    };

    // Whether a cell can be entered, and at what base cost; asked once per
    // cell, since nothing changes during a search. Blocking creatures are
    // marked in the cell table before the search starts.
    const auto examine = [&](int x, int y, bool strict, uint8_t &base) {
        base = 100;
        if (inWindow(x, y)) {
            const int slot = GameMap::SlotIndex(centre, Position(uint16_t(x), uint16_t(y), from.z));
            if (slot < 0)
                return false;
            const WalkCell walk = map.WalkCellInSlot(slot);
            base = walk.groundSpeed;
            return world && walk.IsWalkableGround(strict);
        }
        if (!exploredAsked) {
            exploredAsked = true;
            exploredMap = ExploredMap::Current();
            if (exploredMap)
                explored = exploredMap->ReadCells();
        }
        if (!explored) {
            // Never seen: walkable, but expensive.
            base = 255;
            return true;
        }
        return explored->Examine(Position(uint16_t(x), uint16_t(y), from.z), strict, base);
    };

    CellTable &cells = workspace.cells;
    cells.Begin();
    // A creature blocks its cell in the window, unless that cell is the
    // target (the tile test above has answered for it).
    for (const Position &p : creatures) {
        if (p.z == from.z && p != to && inWindow(p.x, p.y) && GameMap::SlotIndex(centre, p) >= 0)
            cells.At(p.x, p.y) = CellTable::kBlocked;
    }

    // Written by index up to used, grown by whole blocks: a new node is one store.
    constexpr size_t kGrowth = 1024;
    std::vector<Node> &nodeRoom = workspace.nodes;
    if (nodeRoom.size() < kGrowth)
        nodeRoom.resize(kGrowth);
    Node *nodes = nodeRoom.data();
    size_t capacity = nodeRoom.size();
    nodes[0] = Node();
    nodes[0].x = from.x;
    nodes[0].y = from.y;
    size_t used = 1;
    cells.At(from.x, from.y) = 0;
    OpenHeap open(workspace.open);
    int32_t best = -1;
    int32_t current = 0;
    const bool strictSearch = (flags & Strict) != 0;

    for (;;) {
        if (int64_t(used) > int64_t(nodeLimit))
            return NodeLimit;
        if (capacity - used < 8) {
            nodeRoom.resize(capacity + kGrowth);
            nodes = nodeRoom.data();
            capacity = nodeRoom.size();
        }
        const Node &at = nodes[size_t(current)];
        // Cell coordinates are held in ints: 16-bit locals get spilled in
        // halves and read back whole, which the processor cannot forward.
        const int x = at.x, y = at.y;
        const float hereG = at.g;
        const float hereF = at.f;
        if (x == to.x && y == to.y && (best < 0 || nodes[size_t(best)].g > hereG))
            best = current;
        if (best >= 0 && hereF >= nodes[size_t(best)].g)
            break;

        const bool sameBlock = CellTable::AllNeighboursInBlock(x, y);
        CellTable::Slot *const here = sameBlock ? cells.SlotOf(x, y) : nullptr;
#pragma GCC unroll 8
        for (const Step &step : kSteps) {
            const int nx = uint16_t(x + step.dx), ny = uint16_t(y + step.dy);
            int32_t &slot = cells.Value(sameBlock ? here + CellTable::Offset(step.dx, step.dy) : cells.SlotOf(nx, ny));
            int32_t index = slot;
            if (index == CellTable::kBlocked)
                continue;
            Node *node;
            if (index == CellTable::kUnseen) {
                uint8_t base = 100;
                const bool isTarget = nx == to.x && ny == to.y;
                if (!examine(nx, ny, strictSearch && !isTarget, base) && !isTarget) {
                    slot = CellTable::kBlocked;
                    continue;
                }
                index = int32_t(used++);
                slot = index;
                node = &nodes[size_t(index)];
                node->x = uint16_t(nx);
                node->y = uint16_t(ny);
                node->base = base;
                node->g = hereG + float(base) * step.costFactor;
                const float ex = float(int(to.x) - int(nx));
                const float ey = float(int(to.y) - int(ny));
                node->h = std::sqrt(ex * ex + ey * ey);
            } else {
                node = &nodes[size_t(index)];
                const float g = hereG + float(node->base) * step.costFactor;
                if (g >= node->g)
                    continue;
                node->g = g;
            }
            node->parent = current;
            node->f = node->g + node->h;
            node->direction = step.direction;
            open.Push(OpenEntry(node->f, index));
        }

        int32_t next = -1;
        while (!open.Empty()) {
            const OpenEntry entry = open.Pop();
            if (entry.F() == nodes[size_t(entry.Node())].f) {
                next = entry.Node();
                break;
            }
        }
        if (next < 0)
            break;
        current = next;
    }

    if (best < 0)
        return NoRoute;
    // Counted first, so that the route is allocated once.
    size_t steps = 0;
    for (int32_t i = best; i >= 0; i = nodes[size_t(i)].parent)
        steps += nodes[size_t(i)].direction != 0;
    // The steps nearest the start are the last ones of the walk back.
    size_t skip = steps > kMaxSteps ? steps - kMaxSteps : 0;
    m_route.reserve(steps - skip);
    for (int32_t i = best; i >= 0; i = nodes[size_t(i)].parent) {
        if (nodes[size_t(i)].direction == 0)
            continue;
        if (skip > 0)
            --skip;
        else
            m_route.push_back(uint8_t(nodes[size_t(i)].direction));
    }
    return Found;
}
