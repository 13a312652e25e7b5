#pragma once
// One item as a map description sends it, read before anything changes:
// what Item(type, count) with the look byte and the attributes set in
// their order would be. The attributes live in a list of the reader's.

#include "data/ItemAttribute.h"

#include <cstdint>

class ItemType;

struct ItemRecord
{
    ItemType *type = nullptr;
    std::uint16_t count = 1;
    std::uint8_t lookByte = 0;
    std::uint16_t attributeCount = 0;
    ItemAttribute *attributes = nullptr;  // values moved out when the item is made
};
