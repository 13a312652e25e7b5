#pragma once
// A stand-in for the explored map (ExploredMap), handed over as the current
// one while it lives: every cell reads as never seen (walkable at base cost
// 255) but those the test closes; tiles handed to it are only counted.

#include "world/ExploredMap.h"

#include <algorithm>
#include <memory>
#include <vector>

class StandInExploredMap final : public ExploredMap, public std::enable_shared_from_this<StandInExploredMap>
{
public:
    static std::shared_ptr<StandInExploredMap> Make()
    {
        auto map = std::shared_ptr<StandInExploredMap>(new StandInExploredMap());
        Held() = map;
        SetSource([]() -> std::shared_ptr<ExploredMap> { return Held(); });
        return map;
    }
    // Hands nothing over any more.
    static void Release()
    {
        SetSource(nullptr);
        Held().reset();
    }

    void Close(const Position &p) { closed.push_back(p); }

    void RememberTile(const Position &, const Tile *) override { ++remembered; }
    std::unique_ptr<CellReader> ReadCells() const override { return std::make_unique<Reader>(closed); }

    std::vector<Position> closed;
    int remembered = 0;

private:
    StandInExploredMap() = default;
    static std::shared_ptr<StandInExploredMap> &Held()
    {
        static std::shared_ptr<StandInExploredMap> map;
        return map;
    }
    class Reader final : public CellReader
    {
    public:
        explicit Reader(const std::vector<Position> &closed) : m_closed(closed) {}
        bool Examine(const Position &p, bool, uint8_t &base) override
        {
            base = 255;
            return std::find(m_closed.begin(), m_closed.end(), p) == m_closed.end();
        }

    private:
        const std::vector<Position> &m_closed;
    };
};
