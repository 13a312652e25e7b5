#pragma once
// The path finder's tests: ground put on the visible map, and a route
// (stored from the end backward) walked from its start.

#include "WorldFixture.h"

#include "data/Item.h"
#include "world/Direction.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <memory>
#include <vector>

namespace RouteSteps {

// The tile at (x, y) of floor 7 on the visible map, with ground and extra.
inline std::shared_ptr<Tile> Ground(int x, int y, quint32 extra = 0)
{
    const std::shared_ptr<Tile> tile = GameMap::Instance().GetTile(Position(uint16_t(x), uint16_t(y), 7), true);
    tile->AddItem(CreateItem(WorldFixture::Ground, 1), -1);
    if (extra)
        tile->AddItem(CreateItem(extra, 1), -1);
    return tile;
}

// Applies the route from its start.
inline Position Walk(Position p, const std::vector<uint8_t> &route)
{
    for (auto it = route.rbegin(); it != route.rend(); ++it) {
        const uint8_t d = *it;
        if (Direction::HeadsEast(d))
            ++p.x;
        if (Direction::HeadsWest(d))
            --p.x;
        if (Direction::HeadsSouth(d))
            ++p.y;
        if (Direction::HeadsNorth(d))
            --p.y;
    }
    return p;
}

// Whether the route from its start enters cell.
inline bool Crosses(Position p, const std::vector<uint8_t> &route, const Position &cell)
{
    for (auto it = route.rbegin(); it != route.rend(); ++it) {
        p = Walk(p, {*it});
        if (p == cell)
            return true;
    }
    return false;
}

} // namespace RouteSteps
