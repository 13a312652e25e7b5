#include "world/Pathfinder.h"

#include "minimap/Minimap.h"
#include "minimap/MinimapManager.h"
#include "world/Creature.h"
#include "world/Direction.h"
#include "world/GameMap.h"
#include "world/Tile.h"
#include "world/WorldContext.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// One cell reached by the search: its cost from the start (g), its estimate
// to the target (h, fixed by the cell), g + h (f), the cost of entering it
// and the step that entered it from its parent (an index into the node
// list; -1 for the start).
struct Node
{
    float g = 0.0f;
    float f = 0.0f;
    float h = 0.0f;
    Position cell;
    int32_t parent = -1;
    uint8_t base = 100;
    uint8_t direction = 0;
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
class OpenHeap
{
public:
    void Clear() { m_size = 0; }
    bool Empty() const { return m_size == 0; }

    void Push(OpenEntry entry)
    {
        if (m_size == m_heap.size())
            m_heap.resize(m_heap.size() * 2 + 256);
        SiftUp(m_size++, entry);
    }

    OpenEntry Pop()
    {
        OpenEntry *heap = m_heap.data();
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
        OpenEntry *heap = m_heap.data();
        while (hole > 0) {
            const size_t parent = (hole - 1) / 2;
            if (!(heap[parent].Key() > entry.Key()))
                break;
            heap[hole] = heap[parent];
            hole = parent;
        }
        heap[hole] = entry;
    }

    // Entries up to m_size; the vector only grows.
    std::vector<OpenEntry> m_heap;
    size_t m_size = 0;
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

    // The slot of p (on the search's floor); read it through Value.
    Slot *SlotOf(const Position &p)
    {
        const uint32_t key = (uint32_t(p.y >> kBits) << 16) | uint32_t(p.x >> kBits);
        if (key != m_lastKey) {
            m_last = FindBlock(key);
            m_lastKey = key;
        }
        return &m_last[(size_t(p.y & kMask) << kBits) | size_t(p.x & kMask)];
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
    int32_t &At(const Position &p) { return Value(SlotOf(p)); }

    // Whether every neighbour of p lies in p's block, at SlotOf(p) + Offset.
    static bool AllNeighboursInBlock(const Position &p)
    {
        return ((p.x + 1) & kMask) > 1 && ((p.y + 1) & kMask) > 1;
    }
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
    OpenHeap open;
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

    GameMap &map = GameMap::Instance();
    const bool withCreatures = (flags & Creatures) != 0;
    const std::shared_ptr<Creature> player = WorldContext::LocalPlayer();
    const Position centre = map.GetCentre();
    GameState *state = WorldContext::State();
    // The map slots where a creature blocks walking, gathered once: the
    // creature test of Tile::IsWalkable for every cell of the window.
    static thread_local Workspace workspace;
    std::bitset<GameMap::kSlotCount> creatureBlocked;
    if (state && withCreatures) {
        WorldContext::WalkBlockingCreaturePositions(state, player.get(), workspace.creatures);
        for (const Position &p : workspace.creatures) {
            const int slot = GameMap::SlotIndex(centre, p);
            if (slot >= 0)
                creatureBlocked.set(size_t(slot));
        }
    }
    // A target tile that cannot be entered (Tile::IsWalkable, not strict).
    const int targetSlot = GameMap::SlotIndex(centre, to);
    if (targetSlot >= 0 && map.TileInSlot(targetSlot)) {
        if (!state || !map.WalkCellInSlot(targetSlot).IsWalkableGround(false) || creatureBlocked.test(size_t(targetSlot)))
            return NoRoute;
    }
    // Fetched and locked on the first cell outside the window, for the rest
    // of the search.
    std::shared_ptr<Minimap> minimap;
    std::optional<Minimap::Reader> explored;

    // The local player's map window (Creature::IsInMapWindow) on the search's
    // floor, fixed for the search.
    const Position playerAt = player ? player->GetPosition() : Position();
    const bool floorInWindow =
        player && Position::IsInRange(playerAt, Position(playerAt.x, playerAt.y, from.z), GameMap::kWest, GameMap::kNorth);
    const int windowX0 = int(playerAt.x) - GameMap::kWest, windowX1 = int(playerAt.x) + GameMap::kWest + 1;
    const int windowY0 = int(playerAt.y) - GameMap::kNorth, windowY1 = int(playerAt.y) + GameMap::kNorth + 1;

    // Whether a cell can be entered, and at what base cost; asked once per
    // cell, since nothing changes during a search.
    const auto examine = [&](const Position &n, bool isTarget, uint8_t &base) {
        const bool strict = (flags & Strict) != 0 && !isTarget;
        base = 100;
        if (floorInWindow && int(n.x) >= windowX0 && int(n.x) <= windowX1 && int(n.y) >= windowY0
            && int(n.y) <= windowY1) {
            const int slot = GameMap::SlotIndex(centre, n);
            if (slot < 0)
                return false;
            const WalkCell walk = map.WalkCellInSlot(slot);
            base = walk.groundSpeed;
            return state && walk.IsWalkableGround(strict) && !creatureBlocked.test(size_t(slot));
        }
        if (!explored) {
            minimap = MinimapManager::Instance().GetMinimap(-1);
            explored.emplace(*minimap);
        }
        const MinimapCell cell = explored->GetCell(n);
        base = cell.speed;
        return strict ? (cell.flags & 6) == MinimapCell::Walkable : (cell.flags & MinimapCell::Walkable) != 0;
    };

    // Written by index up to used, grown by whole blocks: a new node is one store.
    std::vector<Node> &nodes = workspace.nodes;
    size_t used = 0;
    CellTable &cells = workspace.cells;
    cells.Begin();
    OpenHeap &open = workspace.open;
    open.Clear();
    int32_t best = -1;

    constexpr size_t kGrowth = 1024;
    if (nodes.size() < kGrowth)
        nodes.resize(kGrowth);
    nodes[0] = Node();
    nodes[0].cell = from;
    used = 1;
    cells.At(from) = 0;
    int32_t current = 0;

    for (;;) {
        if (int64_t(used) > int64_t(nodeLimit))
            return NodeLimit;
        if (nodes.size() - used < 8)
            nodes.resize(nodes.size() + kGrowth);
        const Node &at = nodes[size_t(current)];
        const Position cell = at.cell;
        const float hereG = at.g;
        const float hereF = at.f;
        if (cell == to && (best < 0 || nodes[size_t(best)].g > hereG))
            best = current;
        if (best >= 0 && hereF >= nodes[size_t(best)].g)
            break;

        const bool sameBlock = CellTable::AllNeighboursInBlock(cell);
        CellTable::Slot *const here = sameBlock ? cells.SlotOf(cell) : nullptr;
        for (const Step &step : kSteps) {
            const Position n(uint16_t(cell.x + step.dx), uint16_t(cell.y + step.dy), cell.z);
            int32_t &slot = cells.Value(sameBlock ? here + CellTable::Offset(step.dx, step.dy) : cells.SlotOf(n));
            if (slot == CellTable::kBlocked)
                continue;
            if (slot == CellTable::kUnseen) {
                uint8_t base = 100;
                const bool isTarget = n == to;
                if (!examine(n, isTarget, base) && !isTarget) {
                    slot = CellTable::kBlocked;
                    continue;
                }
                slot = int32_t(used);
                Node &node = nodes[used++];
                node.cell = n;
                node.base = base;
                node.g = hereG + float(base) * step.costFactor;
                const float ex = float(int(to.x) - int(n.x));
                const float ey = float(int(to.y) - int(n.y));
                node.h = std::sqrt(ex * ex + ey * ey);
            } else {
                Node &node = nodes[size_t(slot)];
                const float g = hereG + float(node.base) * step.costFactor;
                if (g >= node.g)
                    continue;
                node.g = g;
            }
            Node &node = nodes[size_t(slot)];
            node.parent = current;
            node.f = node.g + node.h;
            node.direction = step.direction;
            open.Push(OpenEntry(node.f, slot));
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
            m_route.push_back(nodes[size_t(i)].direction);
    }
    return Found;
}
