#pragma once
// The identity of one big-map block picture: 16 x 16 cells of one floor of
// one area, at one zoom level, in colour or drawn from item sprites.

#include "base/Position.h"

#include <cstddef>
#include <cstdint>
#include <functional>

struct BigmapBlockKey
{
    static constexpr int kCellsPerBlock = 16;
    static constexpr int kBlocksPerSide = 128;

    int32_t areaId = 0;
    uint16_t blockX = 0;
    uint16_t blockY = 0;
    uint8_t floor = 0;
    uint8_t zoomLevel = 0;
    uint8_t surface = 0;  // 0 colour, 1 drawn

    Position Origin() const
    {
        return Position(uint16_t(blockX * kCellsPerBlock), uint16_t(blockY * kCellsPerBlock), floor);
    }
    bool operator==(const BigmapBlockKey &o) const
    {
        return areaId == o.areaId && blockX == o.blockX && blockY == o.blockY && floor == o.floor &&
               zoomLevel == o.zoomLevel && surface == o.surface;
    }
    bool operator!=(const BigmapBlockKey &o) const { return !(*this == o); }
};

// Pixels per map cell at a zoom level: 2, 2, 4, 8, 16 (level 0 is level 1
// shown at half scale).
constexpr int BigmapPixelsPerTile(int zoomLevel)
{
    return zoomLevel <= 1 ? 2 : zoomLevel == 2 ? 4 : zoomLevel == 3 ? 8 : 16;
}

template <> struct std::hash<BigmapBlockKey>
{
    std::size_t operator()(const BigmapBlockKey &k) const noexcept
    {
        uint32_t h = uint32_t(k.areaId);
        h = h * 31 + k.blockX;
        h = h * 31 + k.blockY;
        h = h * 31 + k.floor;
        h = h * 31 + k.zoomLevel;
        h = h * 31 + k.surface;
        return h;
    }
};
