#pragma once
// One cell of a map piece the server shows: where it is and the item types
// lying on it, in the order they came.

#include "base/Position.h"

#include <cstdint>
#include <vector>

struct ShowMapTile
{
    Position position;
    std::vector<uint32_t> itemTypeIds;
};
