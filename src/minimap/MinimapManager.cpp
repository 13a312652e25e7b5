/*
 * Keeps one Minimap per area in a locked map and runs the thread that saves them. GetMinimap makes
 * areas on demand, and SaveAll walks a copy of the list. The worker loop sleeps until the interval
 * ends, a save is requested or a stop is asked for, and each of these leads to one save round.
 * StartWorker, StopWorker and RequestSave steer it through m_stop and m_pending, both guarded by
 * m_workerMutex. At static initialisation the file also registers itself as the source of the
 * current area's map.
 */
#include "minimap/MinimapManager.h"

#include "minimap/Minimap.h"
#include "world/ExploredMap.h"
#include "world/GameMap.h"

#include <vector>

namespace {

MinimapManager::ViewNotice g_viewNotice = nullptr;

std::shared_ptr<ExploredMap> CurrentAreaMap() { return MinimapManager::Instance().GetMinimap(-1); }

// Wherever the explored map is part of the program, the visible map and the
// path finder find the current area's through the world's seam.
struct HandOver
{
    HandOver() { ExploredMap::SetSource(CurrentAreaMap); }
} g_handOver;

} // namespace

MinimapManager &MinimapManager::Instance()
{
    static MinimapManager manager;
    return manager;
}

std::shared_ptr<Minimap> MinimapManager::GetMinimap(int areaId)
{
    if (areaId == -1)
        areaId = GameMap::Instance().GetAreaId();
    {
        QMutexLocker lock(&m_mapMutex);
        const auto it = m_areas.find(areaId);
        if (it != m_areas.end())
            return it->second;
    }
    // Made and its marks read without the lock; should another thread have
    // made the area meanwhile, that one stays.
    auto made = std::make_shared<Minimap>(areaId);
    made->LoadMarks();
    QMutexLocker lock(&m_mapMutex);
    // emplace leaves an entry that is already there alone, so a thread that lost the race returns
    // the winner's area and its own copy is dropped.
    return m_areas.emplace(areaId, std::move(made)).first->second;
}

void MinimapManager::SetViewPosition(const Position &p)
{
    if (p == m_view)
        return;
    m_view = p;
    if (g_viewNotice)
        g_viewNotice();
}

void MinimapManager::SetViewNotice(ViewNotice notice) { g_viewNotice = notice; }

MinimapManager::~MinimapManager()
{
    // Destroying a std::thread that is still joinable would end the program.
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
    // The thread is moved out under the lock and joined after it is released: the worker needs the
    // same mutex to finish its round, so joining while holding it would deadlock.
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
        // m_stop stays set after the join, so requests are ignored until StartWorker clears it.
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

bool MinimapManager::IsSavePending() const
{
    std::lock_guard<std::mutex> lock(m_workerMutex);
    return m_pending;
}

void MinimapManager::SetSaveInterval(std::chrono::milliseconds interval)
{
    {
        std::lock_guard<std::mutex> lock(m_workerMutex);
        m_interval = interval;
    }
    m_wake.notify_all();
}

void MinimapManager::SetRoundObserver(std::function<void()> observer)
{
    std::lock_guard<std::mutex> lock(m_workerMutex);
    m_roundObserver = std::move(observer);
}

void MinimapManager::WorkerLoop()
{
    std::unique_lock<std::mutex> lock(m_workerMutex);
    for (;;) {
        // A changed interval wakes the wait, which then counts from the
        // same start.
        const auto since = std::chrono::steady_clock::now();
        while (!m_stop && !m_pending
               && m_wake.wait_until(lock, since + m_interval) == std::cv_status::no_timeout) {
        }
        const bool stop = m_stop;
        // Cleared before saving, not after, so that a request arriving during the save sets it
        // again and is not lost.
        m_pending = false;
        // Copied under the lock because it is called without it, when SetRoundObserver may replace
        // the member.
        const std::function<void()> observer = m_roundObserver;
        lock.unlock();
        if (observer)
            observer();
        SaveAll();
        lock.lock();
        ++m_saveRounds;
        // Tests the value taken before the save: a stop that arrives during a save is seen on the
        // next pass, which saves once more.
        if (stop)
            return;
    }
}

void MinimapManager::SaveAll()
{
    // The shared pointers are copied so that the slow saving runs without the lock and GetMinimap
    // need not wait for it.
    std::vector<std::shared_ptr<Minimap>> areas;
    {
        QMutexLocker lock(&m_mapMutex);
        for (const auto &entry : m_areas)
            areas.push_back(entry.second);
    }
    for (const std::shared_ptr<Minimap> &area : areas)
        area->Save();
}
