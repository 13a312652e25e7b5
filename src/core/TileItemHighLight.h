#pragma once
// The server's request to make the items of one type on one tile pulsate
// while the visible map shows that area.

#include <cstdint>

struct TileItemHighLight
{
    uint32_t areaId = 0;
    uint32_t itemTypeId = 0;

    bool operator==(const TileItemHighLight &o) const { return areaId == o.areaId && itemTypeId == o.itemTypeId; }
};
