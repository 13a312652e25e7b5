#pragma once
// The process-wide entry to the explored map: one Minimap per map area, made
// on first use and kept until exit. Area id -1 stands for the area the
// visible map is in now.

#include <QMutex>
#include <map>
#include <memory>

class Minimap;

class MinimapManager
{
public:
    static MinimapManager &Instance();

    // Any thread.
    std::shared_ptr<Minimap> GetMinimap(int areaId);

private:
    MinimapManager() = default;

    QMutex m_mapMutex; // guards m_areas only
    std::map<int, std::shared_ptr<Minimap>> m_areas;
};
