#pragma once
// The creature messages' calls to the battle and party lists and to the main
// window's click-to-walk. Registered while it exists; the window manager owns
// it. User-interface thread only.

#include "net/CreatureWindows.h"

class MainWindow;

class ClientCreatureWindows : public CreatureWindows
{
public:
    explicit ClientCreatureWindows(MainWindow &main);

    void RequestBattleUpdate(bool rebuild) override;
    void RequestPartyUpdate(bool rebuild) override;
    void WalkStopped(bool retry) override;

private:
    MainWindow &m_main;
};
