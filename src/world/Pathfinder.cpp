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
#include <memory>
#include <optional>

namespace {

// One cell reached by the search: its cost from the start (g), g plus the
// estimate to the target (f), the cost of entering it and the step that
// entered it from its parent (an index into the node list; -1 for the start).
struct Node
{
    float g = 0.0f;
    float f = 0.0f;
    Position cell;
    int32_t parent = -1;
    uint8_t base = 100;
    uint8_t direction = 0;
};

struct OpenEntry
{
    float f;
    int32_t node;
};

// std::push_heap keeps the largest on top; invert for a min-heap on f.
struct LaterInHeap
{
    bool operator()(const OpenEntry &a, const OpenEntry &b) const { return a.f > b.f; }
};

// Every cell of the search's floor that it looked at: the index of its node,
// or kBlocked for a cell that cannot be entered. Cells are kept in blocks of
// 32 x 32, made as the search reaches them; neighbours mostly share the block
// of the cell before.
class CellTable
{
public:
    static constexpr int32_t kBlocked = -1;
    static constexpr int32_t kUnseen = -2;

    // The slot of p (on the search's floor), kUnseen when never looked at.
    int32_t &At(const Position &p)
    {
        const uint32_t key = (uint32_t(p.y >> kBits) << 16) | uint32_t(p.x >> kBits);
        if (key != m_lastKey) {
            m_last = FindBlock(key);
            m_lastKey = key;
        }
        return m_last[(size_t(p.y & kMask) << kBits) | size_t(p.x & kMask)];
    }

private:
    static constexpr int kBits = 5;
    static constexpr int kSide = 1 << kBits;
    static constexpr int kMask = kSide - 1;

    int32_t *FindBlock(uint32_t key)
    {
        for (size_t i = 0; i < m_keys.size(); ++i)
            if (m_keys[i] == key)
                return m_blocks[i].get();
        m_keys.push_back(key);
        m_blocks.emplace_back(new int32_t[kSide * kSide]);
        std::fill_n(m_blocks.back().get(), kSide * kSide, kUnseen);
        return m_blocks.back().get();
    }

    std::vector<uint32_t> m_keys;
    std::vector<std::unique_ptr<int32_t[]>> m_blocks;
    uint32_t m_lastKey = ~0u;
    int32_t *m_last = nullptr;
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
    if (const Tile *target = map.TileAt(to, false)) {
        if (!target->IsWalkable(false, withCreatures))
            return NoRoute;
    }

    const std::shared_ptr<Creature> player = WorldContext::LocalPlayer();
    GameState *state = WorldContext::State();
    // The map slots where a creature blocks walking, gathered once: the
    // creature test of Tile::IsWalkable for every cell of the window.
    std::bitset<GameMap::kSlotCount> creatureBlocked;
    if (state && withCreatures) {
        for (const Position &p : WorldContext::WalkBlockingCreaturePositions(state)) {
            const int slot = GameMap::SlotIndex(map.GetCentre(), p);
            if (slot >= 0)
                creatureBlocked.set(size_t(slot));
        }
    }
    // Fetched and locked on the first cell outside the window, for the rest
    // of the search.
    std::shared_ptr<Minimap> minimap;
    std::optional<Minimap::Reader> explored;

    // Whether a cell can be entered, and at what base cost; asked once per
    // cell, since nothing changes during a search.
    const auto examine = [&](const Position &n, bool isTarget, uint8_t &base) {
        const bool strict = (flags & Strict) != 0 && !isTarget;
        base = 100;
        if (player && player->IsInMapWindow(n)) {
            const Tile *tile = map.TileAt(n, false);
            if (!tile)
                return false;
            base = tile->GetGroundSpeed();
            return state && tile->IsWalkableGround(strict)
                && !creatureBlocked.test(size_t(GameMap::SlotIndex(map.GetCentre(), n)));
        }
        if (!explored) {
            minimap = MinimapManager::Instance().GetMinimap(-1);
            explored.emplace(*minimap);
        }
        const MinimapCell cell = explored->GetCell(n);
        base = cell.speed;
        return strict ? (cell.flags & 6) == MinimapCell::Walkable : (cell.flags & MinimapCell::Walkable) != 0;
    };

    // Room for a short walk without growing.
    constexpr size_t kFirstRoom = 256;
    std::vector<Node> nodes;
    nodes.reserve(kFirstRoom);
    CellTable cells;
    std::vector<OpenEntry> open;
    open.reserve(kFirstRoom);
    int32_t best = -1;

    nodes.emplace_back();
    nodes.back().cell = from;
    cells.At(from) = 0;
    int32_t current = 0;

    for (;;) {
        if (int64_t(nodes.size()) > int64_t(nodeLimit))
            return NodeLimit;
        const Node &at = nodes[size_t(current)];
        const Position cell = at.cell;
        const float hereG = at.g;
        const float hereF = at.f;
        if (cell == to && (best < 0 || nodes[size_t(best)].g > hereG))
            best = current;
        if (best >= 0 && hereF >= nodes[size_t(best)].g)
            break;

        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx == 0 && dy == 0)
                    continue;
                const Position n(uint16_t(cell.x + dx), uint16_t(cell.y + dy), cell.z);
                int32_t &slot = cells.At(n);
                if (slot == CellTable::kBlocked)
                    continue;
                const bool diagonal = dx != 0 && dy != 0;
                if (slot == CellTable::kUnseen) {
                    uint8_t base = 100;
                    const bool isTarget = n == to;
                    if (!examine(n, isTarget, base) && !isTarget) {
                        slot = CellTable::kBlocked;
                        continue;
                    }
                    slot = int32_t(nodes.size());
                    Node &node = nodes.emplace_back();
                    node.cell = n;
                    node.base = base;
                    node.g = hereG + float(base) * (diagonal ? 0.03f : 0.01f);
                } else {
                    Node &node = nodes[size_t(slot)];
                    const float g = hereG + float(node.base) * (diagonal ? 0.03f : 0.01f);
                    if (g >= node.g)
                        continue;
                    node.g = g;
                }
                Node &node = nodes[size_t(slot)];
                node.parent = current;
                const float ex = float(int(to.x) - int(n.x));
                const float ey = float(int(to.y) - int(n.y));
                node.f = node.g + std::sqrt(ex * ex + ey * ey);
                node.direction = Direction::Toward(dx, dy);
                open.push_back({node.f, slot});
                std::push_heap(open.begin(), open.end(), LaterInHeap());
            }
        }

        int32_t next = -1;
        while (!open.empty()) {
            std::pop_heap(open.begin(), open.end(), LaterInHeap());
            const OpenEntry entry = open.back();
            open.pop_back();
            if (entry.f == nodes[size_t(entry.node)].f) {
                next = entry.node;
                break;
            }
        }
        if (next < 0)
            break;
        current = next;
    }

    if (best < 0)
        return NoRoute;
    for (int32_t i = best; i >= 0; i = nodes[size_t(i)].parent) {
        if (nodes[size_t(i)].direction != 0)
            m_route.push_back(nodes[size_t(i)].direction);
    }
    if (m_route.size() > kMaxSteps)
        m_route.erase(m_route.begin(), m_route.end() - std::ptrdiff_t(kMaxSteps));
    return Found;
}
