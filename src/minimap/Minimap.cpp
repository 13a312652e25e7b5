#include "minimap/Minimap.h"

#include "world/GameMap.h"
#include "world/Tile.h"

const MinimapCell *Minimap::FindBlock(uint32_t key) const
{
    const auto it = m_blocks.find(key);
    return it == m_blocks.end() ? nullptr : it->second->cells;
}

MinimapCell Minimap::GetCell(const Position &p) const
{
    if (p.z > 15)
        return MinimapCell();
    QMutexLocker lock(&m_mutex);
    const MinimapCell *block = FindBlock(BlockKey(p));
    return block ? block[CellIndex(p)] : MinimapCell();
}

MinimapCell Minimap::Reader::GetCell(const Position &p)
{
    if (p.z > 15)
        return MinimapCell();
    const uint32_t key = BlockKey(p);
    if (key != m_blockKey) {
        m_blockKey = key;
        m_block = m_minimap.FindBlock(key);
    }
    return m_block ? m_block[CellIndex(p)] : MinimapCell();
}

void Minimap::UpdateFromTile(const Position &p, const Tile *tile, bool force)
{
    if (!force && p.z != GameMap::Instance().GetCentre().z)
        return;
    MinimapCell cell;
    cell.flags = 0;
    if (tile) {
        cell.colour = tile->GetGroundColour();
        cell.speed = tile->GetGroundSpeed();
        const Tile::Passability passability = tile->GetPassability();
        if (passability.walkable) {
            cell.flags |= MinimapCell::Walkable;
            if (!passability.strictWalkable)
                cell.flags |= MinimapCell::StrictBlocked;
        }
        if (passability.pathable)
            cell.flags |= MinimapCell::Pathable;
    }
    SetCell(p, cell);
}

void Minimap::SetCell(const Position &p, const MinimapCell &cell)
{
    if (p.z > 15)
        return;
    QMutexLocker lock(&m_mutex);
    std::unique_ptr<Block> &block = m_blocks[BlockKey(p)];
    if (!block)
        block = std::make_unique<Block>();
    block->cells[CellIndex(p)] = cell;
}

void Minimap::Save()
{
    // Area 99999 is never saved. The cells of the other areas live in memory
    // only until the block files that keep them across sessions are written,
    // so there is nothing else to do yet.
}
