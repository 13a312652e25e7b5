#pragma once
// The real duties of the client's main loop: the main window's running
// flag, window events, held keys, keep-alive, the network pump, going
// offline, the login screen's animation and the presence slot. Main
// thread only.

#include "core/MainLoopDuties.h"

#include <QTimer>

class MainWindow;

class ClientDuties : public MainLoopDuties
{
public:
    explicit ClientDuties(MainWindow *window);

    bool IsRunning() const override;
    bool ProcessEvents() override;
    bool IsInGame() const override;
    void PollHeldKeys() override;
    void SendKeepAlive() override;
    bool PumpNetwork() override;
    bool IsConnected() const override;
    void GoOffline() override;
    void AnimateLogin() override;
    void RunPresence(qint64 nowUs) override;
    void WaitForEvents(int ms) override;

private:
    MainWindow *m_window;
    QTimer m_wake;  // ends a wait that no event ends
};
