#pragma once
// The explored map of one map area: the cells recorded from the tiles the
// server described, served to the path finder and the map windows. Any
// thread; every operation takes the area's own lock and no other. Cells are
// kept in blocks of 64 x 64 on one floor, made when a cell in them is first
// recorded.

#include "core/Position.h"
#include "minimap/MinimapCell.h"

#include <QMutex>
#include <memory>
#include <unordered_map>

class Tile;

class Minimap
{
public:
    explicit Minimap(int areaId) : m_areaId(areaId) {}

    int GetAreaId() const { return m_areaId; }

    // The recorded cell, or the unexplored default.
    MinimapCell GetCell(const Position &p) const;

    // Holds the area's lock while it lives, for many look-ups in a row (a
    // path search); other threads wait for it meanwhile.
    class Reader
    {
    public:
        explicit Reader(const Minimap &minimap) : m_minimap(minimap), m_lock(&minimap.m_mutex) {}
        MinimapCell GetCell(const Position &p);

    private:
        const Minimap &m_minimap;
        QMutexLocker m_lock;
        uint32_t m_blockKey = ~0u;  // of the block looked up last
        const MinimapCell *m_block = nullptr;
    };

    // Records one tile as a cell when it lies on the floor of the map centre
    // (or force is set). An empty tile records a seen cell that is not
    // walkable.
    void UpdateFromTile(const Position &p, const Tile *tile, bool force);

    // Save thread only. Writes what changed since the last save.
    void Save();

private:
    static constexpr int kBlockBits = 6;
    static constexpr int kBlockSide = 1 << kBlockBits;
    struct Block
    {
        MinimapCell cells[kBlockSide * kBlockSide];
    };
    static uint32_t BlockKey(const Position &p)
    {
        return (uint32_t(p.z) << 20) | (uint32_t(p.y >> kBlockBits) << 10) | uint32_t(p.x >> kBlockBits);
    }
    static size_t CellIndex(const Position &p)
    {
        return (size_t(p.y & (kBlockSide - 1)) << kBlockBits) | size_t(p.x & (kBlockSide - 1));
    }
    // Lock held; null when no cell of the block was recorded.
    const MinimapCell *FindBlock(uint32_t key) const;
    void SetCell(const Position &p, const MinimapCell &cell);

    const int m_areaId;
    mutable QMutex m_mutex;
    std::unordered_map<uint32_t, std::unique_ptr<Block>> m_blocks;  // floors 0..15
};
