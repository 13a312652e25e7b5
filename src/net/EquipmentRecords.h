#pragma once
// The records of the equipment service messages: the materials of an
// improvement and of a rarity upgrade, the scrap of a dismantling and the
// sockets of an item.

#include <cstdint>
#include <memory>
#include <vector>

class Item;

struct ImproveMaterial
{
    std::uint8_t kept = 0;  // carried, not shown
    std::uint32_t itemTypeId = 0;
    std::int32_t count = 0;
};

struct RarityMaterial
{
    std::uint32_t count = 0;
    std::uint32_t itemTypeId = 0;
};

struct WasteScrap
{
    std::uint32_t itemTypeId = 0;
    std::uint32_t count = 0;
};

// One socket: a set gem (set 1) can be removed; a gem with set 0 is placed
// but not yet confirmed; no gem is an empty socket.
struct gemInfo
{
    std::shared_ptr<Item> gem;
    std::uint8_t set = 0;
    std::uint32_t firstRemovalValue = 0;  // both 0 unless set
    std::uint32_t secondRemovalValue = 0;
};

using gemInfoList = std::vector<std::shared_ptr<gemInfo>>;
using ItemList = std::vector<std::shared_ptr<Item>>;
