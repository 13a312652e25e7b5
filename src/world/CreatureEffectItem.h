#pragma once
// One picture of a creature effect: an item at a cell of the effect's own
// grid. The item is empty when the item types hold no such type.

#include <cstdint>
#include <memory>

class Item;

struct CreatureEffectItem
{
    CreatureEffectItem(uint8_t x, uint8_t y, uint32_t typeId);

    uint8_t x;
    uint8_t y;
    std::shared_ptr<Item> item;

    uint32_t GetTypeId() const;
};
