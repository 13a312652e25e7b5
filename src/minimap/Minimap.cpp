#include "minimap/Minimap.h"

#include "world/GameMap.h"
#include "world/Tile.h"

MinimapCell Minimap::GetCell(const Position &p) const
{
    if (p.z > 15)
        return MinimapCell();
    QMutexLocker lock(&m_mutex);
    return m_cells.value(p.Key(), MinimapCell());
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
    m_cells.insert(p.Key(), cell);
}

void Minimap::Save()
{
    // Area 99999 is never saved. The cells of the other areas live in memory
    // only until the block files that keep them across sessions are written,
    // so there is nothing else to do yet.
}
