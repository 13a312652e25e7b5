#pragma once
// The network thread: runs the receive step of the current connection over
// and over, sleeping 1 ms only when a step completed no frame, so a burst is
// drained without sleeping. Start and Stop are called from one thread (start-
// up and shutdown); destroying a running loop stops it first.

#include <atomic>
#include <thread>

class GameMainLoop
{
public:
    GameMainLoop() = default;
    ~GameMainLoop();
    GameMainLoop(const GameMainLoop &) = delete;
    GameMainLoop &operator=(const GameMainLoop &) = delete;

    void Start();
    void Stop();
    bool IsRunning() const { return m_running.load(); }

private:
    void Run();

    std::atomic<bool> m_running{false};
    std::thread m_thread;
};
