#pragma once
// The process-wide entry to the explored map: one Minimap per map area, made
// on first use and kept until exit. Area id -1 stands for the area the
// visible map is in now.
//
// The save thread loads nothing and has no queue: it sleeps on a condition
// variable and wakes every 5 minutes, on RequestSave and on stop, each time
// saving every area; after a stop request it saves once more and ends.

#include <QMutex>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

class Minimap;

class MinimapManager
{
public:
    static MinimapManager &Instance();

    // Any thread.
    std::shared_ptr<Minimap> GetMinimap(int areaId);

    // Start-up and shutdown (main thread). StopWorker wakes the thread,
    // lets it save a last time and joins it.
    void StartWorker();
    void StopWorker();
    bool IsWorkerRunning() const;
    // Wakes the save thread unless it is stopping; returns at once.
    void RequestSave();
    // Saves every area in area id order.
    void SaveAll();
    // How many times the save thread has saved (tests wait on it).
    unsigned GetSaveRounds() const;

    static constexpr std::chrono::minutes kSaveInterval{5};

private:
    MinimapManager() = default;
    ~MinimapManager();
    void WorkerLoop();

    mutable std::mutex m_workerMutex;
    std::condition_variable m_wake;
    std::condition_variable m_saved;
    std::thread m_worker;
    bool m_stop = false;
    bool m_pending = false;
    unsigned m_saveRounds = 0;

    QMutex m_mapMutex; // guards m_areas only
    std::map<int, std::shared_ptr<Minimap>> m_areas;
};
