#pragma once
// One entry of a monster's loot list, as the server's details name it.

#include <cstdint>

struct MobLootInfo
{
    std::uint32_t itemTypeId = 0;  // 0: the entry names no item
    std::uint8_t lootClass = 0;    // 0 common, 1 uncommon, 2 rare
};
