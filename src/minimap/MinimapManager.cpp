#include "minimap/MinimapManager.h"

#include "minimap/Minimap.h"
#include "world/GameMap.h"

MinimapManager &MinimapManager::Instance()
{
    static MinimapManager manager;
    return manager;
}

std::shared_ptr<Minimap> MinimapManager::GetMinimap(int areaId)
{
    if (areaId == -1)
        areaId = GameMap::Instance().GetAreaId();
    QMutexLocker lock(&m_mapMutex);
    std::shared_ptr<Minimap> &slot = m_areas[areaId];
    if (!slot)
        slot = std::make_shared<Minimap>(areaId);
    return slot;
}
