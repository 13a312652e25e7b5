#pragma once
// The explored map of the current area as the visible map and the path
// finder see it: the visible map hands over the tiles it keeps when its
// centre changes floor, and the path finder asks whether a cell beyond the
// visible window can be entered and at what base cost. The explored map
// (minimap/) implements it and, wherever it is part of the program, hands
// over where the current area's is found (MinimapManager). Without it such
// tiles go unrecorded and every cell beyond the window reads as never seen.
// User-interface thread only, like the visible map.

#include "base/Position.h"

#include <cstdint>
#include <memory>

class Tile;

class ExploredMap
{
public:
    // The cells of the explored map, read for one search: the map stays
    // locked while the reader lives.
    class CellReader
    {
    public:
        virtual ~CellReader() = default;
        // Whether the cell can be entered (in the strict walk test or not),
        // with its ground speed as the base cost.
        virtual bool Examine(const Position &p, bool strict, uint8_t &base) = 0;
    };

    virtual ~ExploredMap() = default;
    // Records a tile of the visible map as a cell, when it lies on the floor
    // of the map's centre.
    virtual void RememberTile(const Position &p, const Tile *tile) = 0;
    virtual std::unique_ptr<CellReader> ReadCells() const = 0;

    // The explored map of the current area; null while no source is handed
    // over.
    using Source = std::shared_ptr<ExploredMap> (*)();
    static std::shared_ptr<ExploredMap> Current();
    static void SetSource(Source source);
};
