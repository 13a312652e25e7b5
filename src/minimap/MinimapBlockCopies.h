#pragma once
// The copies of a block the store hands out, so that drawing, path finding
// and file writing run without its lock: the colours (block images), the
// item lists (the big map, the house previews) and the whole block (the
// save thread's input of MinimapBlockFile::Write).

#include "minimap/MinimapBlock.h"

#include <array>
#include <cstdint>
#include <vector>

struct MinimapBlockColours
{
    uint32_t index = 0;
    uint8_t floor = 0;
    std::array<uint8_t, MinimapBlock::kCells> colour{};
};

struct MinimapBlockItems
{
    uint32_t index = 0;
    uint8_t floor = 0;
    std::array<MinimapItemRange, MinimapBlock::kCells> ranges{};
    std::vector<uint32_t> pool;
};

struct MinimapBlockSnapshot
{
    uint32_t index = 0;
    uint8_t floor = 0;
    MinimapBlockContent content;
};
