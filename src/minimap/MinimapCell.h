#pragma once
// One explored map cell as the minimap remembers it: flags, palette colour
// and ground speed. A cell never seen reads flags 4, colour 0, speed 255, so
// click-to-walk plans through unexplored cells as walkable but expensive.

#include <cstdint>

struct MinimapCell
{
    enum Flag : uint8_t {
        Pathable = 1,
        StrictBlocked = 2, // walkable, but avoided by the strict walk test
        Walkable = 4,
    };

    uint8_t flags = Walkable;
    uint8_t colour = 0;
    uint8_t speed = 255;

    bool operator==(const MinimapCell &o) const
    {
        return flags == o.flags && colour == o.colour && speed == o.speed;
    }
    bool operator!=(const MinimapCell &o) const { return !(*this == o); }
};
