#include "minimap/MinimapManager.h"

#include "minimap/Minimap.h"
#include "world/GameMap.h"

#include <vector>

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

MinimapManager::~MinimapManager()
{
    StopWorker();
}

void MinimapManager::StartWorker()
{
    std::lock_guard<std::mutex> lock(m_workerMutex);
    if (m_worker.joinable())
        return;
    m_stop = false;
    m_pending = false;
    m_worker = std::thread(&MinimapManager::WorkerLoop, this);
}

void MinimapManager::StopWorker()
{
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(m_workerMutex);
        if (!m_worker.joinable())
            return;
        m_stop = true;
        m_pending = true;
        worker = std::move(m_worker);
    }
    m_wake.notify_all();
    worker.join();
}

bool MinimapManager::IsWorkerRunning() const
{
    std::lock_guard<std::mutex> lock(m_workerMutex);
    return m_worker.joinable();
}

void MinimapManager::RequestSave()
{
    {
        std::lock_guard<std::mutex> lock(m_workerMutex);
        if (m_stop)
            return;
        m_pending = true;
    }
    m_wake.notify_all();
}

unsigned MinimapManager::GetSaveRounds() const
{
    std::lock_guard<std::mutex> lock(m_workerMutex);
    return m_saveRounds;
}

void MinimapManager::WorkerLoop()
{
    std::unique_lock<std::mutex> lock(m_workerMutex);
    for (;;) {
        m_wake.wait_for(lock, kSaveInterval, [this] { return m_stop || m_pending; });
        const bool stop = m_stop;
        m_pending = false;
        lock.unlock();
        SaveAll();
        lock.lock();
        ++m_saveRounds;
        m_saved.notify_all();
        if (stop)
            return;
    }
}

void MinimapManager::SaveAll()
{
    std::vector<std::shared_ptr<Minimap>> areas;
    {
        QMutexLocker lock(&m_mapMutex);
        for (const auto &entry : m_areas)
            areas.push_back(entry.second);
    }
    for (const std::shared_ptr<Minimap> &area : areas)
        area->Save();
}
