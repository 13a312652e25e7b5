#pragma once
// One block of the explored map: the 16 x 16 cells of one floor whose x and
// y agree in all bits but the low four, in rows of 16 cells from the
// north-west corner (cell index (y & 15) * 16 + (x & 15)). A block is named
// by its floor and its index (y >> 4) << 12 | (x >> 4), below 2^24.
//
// Every cell has flags, a palette colour and a ground speed, and a list of
// item type ids. The lists share one pool that the 256 ranges cut into
// cells; every writer keeps each range inside the pool and every pool
// element in exactly one range. The cell revision counts the changes to the
// three cell arrays, the item revision those to the lists; both stop at
// their top value instead of wrapping.
//
// Plain values without a lock: the store (MinimapStore) guards the blocks it
// holds and hands out copies of them.

#include "core/Position.h"
#include "minimap/MinimapCell.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct MinimapItemRange
{
    uint32_t first = 0;
    uint16_t count = 0;

    bool operator==(const MinimapItemRange &o) const { return first == o.first && count == o.count; }
};

// The cell arrays and the item lists of a block, as files and copies carry them.
struct MinimapBlockContent
{
    static constexpr int kCells = 256;

    std::array<uint8_t, kCells> colour;
    std::array<uint8_t, kCells> flags;
    std::array<uint8_t, kCells> speed;
    std::array<MinimapItemRange, kCells> ranges;
    std::vector<uint32_t> pool;

    // Every cell unexplored: flags 4, colour 0, speed 255, no items.
    MinimapBlockContent() { Reset(); }
    void Reset();

    MinimapCell Cell(int i) const { return MinimapCell{flags[size_t(i)], colour[size_t(i)], speed[size_t(i)]}; }
    // True when every range lies inside the pool.
    bool RangesInsidePool() const;
    // True when, besides, every pool element belongs to exactly one range.
    bool RangesCoverPool() const;
};

struct MinimapBlock
{
    static constexpr int kSide = 16;
    static constexpr int kCells = MinimapBlockContent::kCells;
    static constexpr uint8_t kMaxFloor = 15;
    static constexpr uint32_t kIndexLimit = 1u << 24;
    static constexpr size_t kMaxCellItems = 65535;

    static uint32_t IndexOf(const Position &p) { return (uint32_t(p.y >> 4) << 12) | uint32_t(p.x >> 4); }
    static Position Origin(uint32_t index, uint8_t floor)
    {
        return Position(uint16_t((index & 0xfff) << 4), uint16_t((index >> 12) << 4), floor);
    }
    static Position OriginOf(const Position &p) { return Position(p.x & 0xfff0, p.y & 0xfff0, p.z); }
    static int CellOf(const Position &p) { return (p.y & 15) * kSide + (p.x & 15); }

    MinimapBlockContent content;
    uint64_t cellRevision = 1;
    uint64_t itemRevision = 1;

    // Writes the cell; true when a byte changed (the cell revision rose).
    bool SetCell(int i, const MinimapCell &cell);
    bool HasCellItems(int i, const uint32_t *ids, size_t n) const;
    // Gives cell i the list ids[0..n), rebuilding the pool in cell order;
    // false, and the block untouched, when a list or the pool would grow
    // past its limit. The item revision rises on success.
    bool ReplaceCellItems(int i, const uint32_t *ids, size_t n);

    static void Raise(uint64_t &revision)
    {
        if (revision != UINT64_MAX)
            ++revision;
    }
};
