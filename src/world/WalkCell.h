#pragma once
// What the walk tests ask of a tile's items: the flags of its stack and its
// ground speed. A tile keeps one up to date with every change of its items;
// the map keeps a copy for every slot of its window, so that a route search
// reads a flat grid instead of visiting the tiles. A slot without a tile
// holds the default: no ground, speed 100.

#include <cstdint>

struct WalkCell
{
    enum ItemFlag : uint8_t {
        HasGround = 1,      // some item is ground ('1')
        HasBlocking = 2,    // some item has walk kind 0
        HasAvoided = 4,     // some item has walk kind 2
        HasUnpathable = 8,  // some item lacks the pathable flag or a type
    };

    // Ground, and nothing that blocks (or, when strict, is avoided).
    bool IsWalkableGround(bool strict) const
    {
        // A ground item among the flags means the stack is not empty.
        const uint8_t blocking = strict ? HasBlocking | HasAvoided : HasBlocking;
        return (itemFlags & (blocking | HasGround)) == HasGround;
    }
    bool operator==(const WalkCell &o) const { return itemFlags == o.itemFlags && groundSpeed == o.groundSpeed; }
    bool operator!=(const WalkCell &o) const { return !(*this == o); }

    uint8_t itemFlags = 0;
    uint8_t groundSpeed = 100;
};
