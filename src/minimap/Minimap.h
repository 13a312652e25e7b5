#pragma once
// The explored map of one map area: the cells recorded from the tiles the
// server described, served to the path finder and the map windows. Any
// thread; every operation takes the area's own lock and no other.

#include "core/Position.h"
#include "minimap/MinimapCell.h"

#include <QHash>
#include <QMutex>
#include <memory>

class Tile;

class Minimap
{
public:
    explicit Minimap(int areaId) : m_areaId(areaId) {}

    int GetAreaId() const { return m_areaId; }

    // The recorded cell, or the unexplored default.
    MinimapCell GetCell(const Position &p) const;

    // Records one tile as a cell when it lies on the floor of the map centre
    // (or force is set). An empty tile records a seen cell that is not
    // walkable.
    void UpdateFromTile(const Position &p, const Tile *tile, bool force);

    // Save thread only. Writes what changed since the last save.
    void Save();

private:
    void SetCell(const Position &p, const MinimapCell &cell);

    const int m_areaId;
    mutable QMutex m_mutex;
    QHash<uint32_t, MinimapCell> m_cells; // by position key; floors 0..15
};
