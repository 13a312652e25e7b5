#pragma once
// What one pass of the client's main loop does, as calls the loop makes in
// a fixed order; start-up gives the real ones, tests their own.

#include <QtGlobal>

class MainLoopDuties
{
public:
    virtual ~MainLoopDuties() = default;

    // The main window's running flag, tested before every pass.
    virtual bool IsRunning() const = 0;
    // Pending window events once, then the deferred deletions; true when
    // there was any event.
    virtual bool ProcessEvents() = 0;
    virtual bool IsInGame() const = 0;
    virtual void PollHeldKeys() = 0;
    virtual void SendKeepAlive() = 0;
    // Hands received frames on; true when there was any.
    virtual bool PumpNetwork() = 0;
    virtual bool IsConnected() const = 0;
    virtual void GoOffline() = 0;
    virtual void AnimateLogin() = 0;
    // The presence slot, at most once a second; now in steady microseconds.
    virtual void RunPresence(qint64 nowUs) = 0;
    // Waits up to ms for an event and processes what came.
    virtual void WaitForEvents(int ms) = 0;
};
