#pragma once
// The attribute that holds the main stat of each kind of equipment, by the
// equip type char of its item type.

#include <cstdint>

// 'S' 20, 'P' 21, 'A' 22, 'F' 23, 'E' 24, 'W' 25, 'D' 26, 'L' 27; 0 for
// any other kind.
inline std::uint8_t EquipStatAttribute(char equipTypeChar)
{
    switch (equipTypeChar) {
    case 'S': return 20;
    case 'P': return 21;
    case 'A': return 22;
    case 'F': return 23;
    case 'E': return 24;
    case 'W': return 25;
    case 'D': return 26;
    case 'L': return 27;
    default: return 0;
    }
}
