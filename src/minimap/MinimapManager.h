#pragma once
// The process-wide entry to the explored map: one Minimap per map area, made
// on first use (reading its marks file then) and kept until exit; the view
// the minimap window shows (zoom, style, the cell at its centre); and the
// save thread.
//
// The save thread loads nothing and has no queue: it sleeps on a condition
// variable and wakes every 5 minutes, on RequestSave and on stop, each time
// saving every area in area id order; after a stop request it saves once
// more and ends. Requests made while it saves give one more save.
//
// Threads: GetMinimap with an area id, RequestSave and the worker calls from
// any thread; GetMinimap(-1) (the area the visible map is in) and the view
// state on the user-interface thread only. Locks: the areas map's and the
// worker's, never held together, nor while an area is made or saved.

#include "base/Position.h"

#include <QMutex>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

class Minimap;

class MinimapManager
{
public:
    static MinimapManager &Instance();

    // areaId -1: the area of the visible map.
    std::shared_ptr<Minimap> GetMinimap(int areaId);

    // ---- The view of the minimap window (user-interface thread)
    float GetZoom() const { return m_zoom; }
    void SetZoom(float zoom) { m_zoom = zoom; }
    // 0 normal, 1 see-through: mouse input falls through to the game view.
    uint8_t GetStyle() const { return m_style; }
    void SetStyle(uint8_t style) { m_style = style; }
    const Position &GetViewPosition() const { return m_view; }
    // A different cell or floor is stored and the view notice told (the
    // game state has the minimap window repainted).
    void SetViewPosition(const Position &p);
    using ViewNotice = void (*)();
    static void SetViewNotice(ViewNotice notice);

    // ---- The save thread
    // Start-up and shutdown (main thread). StopWorker wakes the thread,
    // lets it save a last time and joins it.
    void StartWorker();
    void StopWorker();
    bool IsWorkerRunning() const;
    // Wakes the save thread unless it is stopping; returns at once.
    void RequestSave();
    // Saves every area in area id order.
    void SaveAll();
    // How many times the save thread has saved, and whether a request waits
    // for the next round (tests watch them).
    unsigned GetSaveRounds() const;
    bool IsSavePending() const;
    // The time between two saves nobody asked for; tests shorten it.
    void SetSaveInterval(std::chrono::milliseconds interval);
    // Called on the save thread as each round begins, before it saves
    // (tests hold a round there); empty for none.
    void SetRoundObserver(std::function<void()> observer);

    static constexpr std::chrono::minutes kSaveInterval{5};

private:
    MinimapManager() = default;
    ~MinimapManager();
    void WorkerLoop();

    float m_zoom = 1.0f;
    uint8_t m_style = 0;
    Position m_view{2048, 2048, 15};

    mutable std::mutex m_workerMutex;
    std::condition_variable m_wake;
    std::thread m_worker;
    bool m_stop = false;
    bool m_pending = false;
    unsigned m_saveRounds = 0;
    std::chrono::milliseconds m_interval = kSaveInterval;
    std::function<void()> m_roundObserver;

    QMutex m_mapMutex;  // guards m_areas only
    std::map<int, std::shared_ptr<Minimap>> m_areas;
};
