#pragma once
// A* route search for click-to-walk over map cells with eight neighbours on
// one floor. Cells inside the local player's map window are read from the
// map's walk cells (what the tiles hold); cells outside it are asked of the
// explored minimap of the current area, so a route may cross remembered
// cells. Made on the stack for one search; main thread only.
//
// The route is kept from the end backward: the first element is the step
// into the target, the last the first step from the start, at most the 250
// steps nearest the start. Callers send it in this order.

#include "base/Position.h"

#include <cstdint>
#include <vector>

class Pathfinder
{
public:
    enum Result : uint8_t {
        Found = 0,
        AlreadyThere = 1,
        NoRoute = 2,
        NodeLimit = 3,
    };
    enum Flag : int32_t {
        Strict = 1,    // cells of walk kind 2 count as blocked (but the target)
        Creatures = 2, // blocking creatures block their cell
    };
    static constexpr size_t kMaxSteps = 250;

    Pathfinder() = default;

    uint8_t FindPath(const Position &from, const Position &to, int32_t nodeLimit, int32_t flags);
    const std::vector<uint8_t> &GetRoute() const { return m_route; }

private:
    std::vector<uint8_t> m_route;
};
