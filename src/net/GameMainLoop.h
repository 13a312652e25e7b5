#pragma once
// The network thread: runs the receive step of the current connection over
// and over; after a step that completed no frame it waits up to 1 ms for
// what it lacks (bytes, room in a full queue, or a client) and goes on as
// soon as that comes rather than sleeping blind, so a burst is drained at
// once and never waits behind a sleep. Start and Stop
// are called from one thread (start-up and shutdown); destroying a running
// loop stops it first, and so does the process ending by exit().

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
