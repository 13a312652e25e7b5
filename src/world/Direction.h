#pragma once
// Step directions as the server sends them (one byte; 0 none) and the cell
// arithmetic of a walking creature.

#include "core/Position.h"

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

constexpr bool IsDiagonal(uint8_t d) { return d >= SouthWest && d <= NorthEast; }
constexpr bool HeadsWest(uint8_t d) { return d == West || d == SouthWest || d == NorthWest; }
constexpr bool HeadsEast(uint8_t d) { return d == East || d == SouthEast || d == NorthEast; }
constexpr bool HeadsNorth(uint8_t d) { return d == North || d == NorthWest || d == NorthEast; }
constexpr bool HeadsSouth(uint8_t d) { return d == South || d == SouthWest || d == SouthEast; }

// A walking creature is kept on the cell with the larger coordinates of its
// start and its destination, so that it passes over the ground of both cells
// in drawing order.
constexpr Position DrawingCell(const Position &destination, uint8_t d)
{
    return Position(uint16_t(destination.x + (HeadsWest(d) ? 1 : 0)),
                    uint16_t(destination.y + (HeadsNorth(d) ? 1 : 0)), destination.z);
}

} // namespace Direction
