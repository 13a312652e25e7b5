#pragma once
// Both ends of an item drag for the drag tests. Every field of both ends
// holds a value of its own, so a field taken from the wrong end, or at the
// wrong width, shows in the bytes a drop sends.

#include "core/ItemLocation.h"

namespace DragPlaces {

inline ItemLocation Source(int kind)
{
    ItemLocation s;
    s.kind = kind;
    s.itemType = 0xa1b2;
    s.count = 300;  // sent as its low byte, 0x2c
    s.place = 0x05;
    s.position = Position(0x0102, 0x0304, 0x07);
    s.slot = 0x00012345;
    s.index = 0x06;
    return s;
}

inline ItemLocation Target(int kind)
{
    ItemLocation t;
    t.kind = kind;
    t.itemType = 0xeeee;  // never sent
    t.count = 0x77;       // never sent
    t.place = 0x0b;
    t.position = Position(0x1112, 0x1314, 0x08);
    t.slot = 0x00067890;
    t.index = 0x03;
    return t;
}

} // namespace DragPlaces
