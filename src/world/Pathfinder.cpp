#include "world/Pathfinder.h"

#include "minimap/Minimap.h"
#include "minimap/MinimapManager.h"
#include "world/AStarNode.h"
#include "world/Creature.h"
#include "world/Direction.h"
#include "world/GameMap.h"
#include "world/Tile.h"
#include "world/WorldContext.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace {

struct OpenEntry
{
    std::shared_ptr<AStarNode> node;
    float f;
};

// std::push_heap keeps the largest on top; invert for a min-heap on f.
bool LaterInHeap(const OpenEntry &a, const OpenEntry &b) { return a.f > b.f; }

struct PositionKeyHash
{
    size_t operator()(const Position &p) const noexcept { return p.Key(); }
};

using NodeTable = std::unordered_map<Position, std::shared_ptr<AStarNode>, PositionKeyHash>;

// Parent links form chains as long as the route; cutting them first keeps
// the release of a large search from recursing down a chain.
struct NodeTableRelease
{
    NodeTable &nodes;
    ~NodeTableRelease()
    {
        for (auto &entry : nodes)
            entry.second->parent.reset();
    }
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
    if (const std::shared_ptr<Tile> target = map.GetTile(to, false)) {
        if (!target->IsWalkable(false, withCreatures))
            return NoRoute;
    }

    const std::shared_ptr<Creature> player = WorldContext::LocalPlayer();
    std::shared_ptr<Minimap> minimap; // fetched on first use outside the window

    NodeTable nodes;
    const NodeTableRelease release{nodes};
    std::vector<OpenEntry> open;
    std::shared_ptr<AStarNode> best;

    auto current = std::make_shared<AStarNode>(from);
    nodes.emplace(from, current);

    for (;;) {
        if (int64_t(nodes.size()) > int64_t(nodeLimit))
            return NodeLimit;
        if (current->cell == to && (!best || best->g > current->g))
            best = current;
        if (best && current->f >= best->g)
            break;

        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx == 0 && dy == 0)
                    continue;
                const Position n(uint16_t(current->cell.x + dx), uint16_t(current->cell.y + dy),
                                 current->cell.z);
                const bool isTarget = n == to;
                const bool strict = (flags & Strict) != 0 && !isTarget;
                float base = 100.0f;
                bool walkable = false;
                if (player && player->IsInMapWindow(n)) {
                    if (const std::shared_ptr<Tile> tile = map.GetTile(n, false)) {
                        base = tile->GetGroundSpeed();
                        walkable = tile->IsWalkable(strict, withCreatures);
                    }
                } else {
                    if (!minimap)
                        minimap = MinimapManager::Instance().GetMinimap(-1);
                    const MinimapCell cell = minimap->GetCell(n);
                    base = cell.speed;
                    walkable = strict ? (cell.flags & 6) == MinimapCell::Walkable
                                      : (cell.flags & MinimapCell::Walkable) != 0;
                }
                if (!walkable && !isTarget)
                    continue;

                const bool diagonal = dx != 0 && dy != 0;
                const float g = current->g + base * (diagonal ? 0.03f : 0.01f);
                std::shared_ptr<AStarNode> &node = nodes[n];
                if (node && g >= node->g)
                    continue;
                if (!node)
                    node = std::make_shared<AStarNode>(n);
                node->parent = current;
                node->g = g;
                const float ex = float(int(to.x) - int(n.x));
                const float ey = float(int(to.y) - int(n.y));
                node->f = g + std::sqrt(ex * ex + ey * ey);
                node->direction = Direction::Toward(dx, dy);
                open.push_back({node, node->f});
                std::push_heap(open.begin(), open.end(), LaterInHeap);
            }
        }

        std::shared_ptr<AStarNode> next;
        while (!open.empty()) {
            std::pop_heap(open.begin(), open.end(), LaterInHeap);
            OpenEntry entry = std::move(open.back());
            open.pop_back();
            if (entry.f == entry.node->f) {
                next = std::move(entry.node);
                break;
            }
        }
        if (!next)
            break;
        current = std::move(next);
    }

    if (!best)
        return NoRoute;
    for (const AStarNode *node = best.get(); node; node = node->parent.get()) {
        if (node->direction != 0)
            m_route.push_back(node->direction);
    }
    if (m_route.size() > kMaxSteps)
        m_route.erase(m_route.begin(), m_route.end() - std::ptrdiff_t(kMaxSteps));
    return Found;
}
