#pragma once
// Step directions as the server sends them (one byte; 0 none) and the cell
// arithmetic of a walking creature.

#include "base/Position.h"

#include <cstdint>

namespace Direction {

enum : uint8_t {
    None = 0,
    North = 1,
    East = 2,
    South = 3,
    West = 4,
    SouthWest = 5,
    SouthEast = 6,
    NorthWest = 7,
    NorthEast = 8,
};

constexpr bool IsStep(uint8_t d) { return d >= North && d <= NorthEast; }
constexpr bool IsDiagonal(uint8_t d) { return d >= SouthWest && d <= NorthEast; }
constexpr bool HeadsWest(uint8_t d) { return d == West || d == SouthWest || d == NorthWest; }
constexpr bool HeadsEast(uint8_t d) { return d == East || d == SouthEast || d == NorthEast; }
constexpr bool HeadsNorth(uint8_t d) { return d == North || d == NorthWest || d == NorthEast; }
constexpr bool HeadsSouth(uint8_t d) { return d == South || d == SouthWest || d == SouthEast; }

// The cell offset of one step: -1, 0 or 1 on each axis (0 for None and for
// values that are no direction).
constexpr int StepX(uint8_t d) { return (HeadsEast(d) ? 1 : 0) - (HeadsWest(d) ? 1 : 0); }
constexpr int StepY(uint8_t d) { return (HeadsSouth(d) ? 1 : 0) - (HeadsNorth(d) ? 1 : 0); }

// The neighbour of p one step in direction d; p itself for None.
constexpr Position Step(const Position &p, uint8_t d)
{
    return Position(uint16_t(p.x + StepX(d)), uint16_t(p.y + StepY(d)), p.z);
}

// The direction of a move by (dx, dy), from their signs alone; a move of no
// length reads as South, the way a creature faces by default.
constexpr uint8_t Toward(int dx, int dy)
{
    if (dx == 0)
        return dy < 0 ? North : South;
    if (dy == 0)
        return dx > 0 ? East : West;
    if (dy > 0)
        return dx > 0 ? SouthEast : SouthWest;
    return dx > 0 ? NorthEast : NorthWest;
}

// The direction a creature looks after stepping in d: diagonal steps look
// west or east, and anything but a step looks south.
constexpr uint8_t Facing(uint8_t d)
{
    if (d >= North && d <= West)
        return d;
    if (HeadsWest(d))
        return West;
    if (HeadsEast(d))
        return East;
    return South;
}

// A walking creature is kept on the cell with the larger coordinates of its
// start and its destination, so that it passes over the ground of both cells
// in drawing order.
constexpr Position DrawingCell(const Position &destination, uint8_t d)
{
    return Position(uint16_t(destination.x + (HeadsWest(d) ? 1 : 0)),
                    uint16_t(destination.y + (HeadsNorth(d) ? 1 : 0)), destination.z);
}

} // namespace Direction
