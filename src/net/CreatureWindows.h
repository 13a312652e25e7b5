#pragma once
// What the creature messages tell the windows: the battle and party lists
// that show the creatures, and the main window's click-to-walk when the
// server stops a walk. Registered as core/GameStateWindows.h tells.
// User-interface thread only.

#include "base/Registered.h"

class CreatureWindows : public Registered<CreatureWindows>
{
public:
    virtual ~CreatureWindows() = default;

    // dlg_battle_ogl::RequestUpdate: a rebuild of the list, or a repaint.
    virtual void RequestBattleUpdate(bool rebuild) = 0;
    // dlg_party::RequestUpdate.
    virtual void RequestPartyUpdate(bool rebuild) = 0;
    // MainWindow::WalkStopped: with retry, a click-to-walk still under way
    // asks for its route again (MainWindow::WalkTo); without, it is forgotten.
    virtual void WalkStopped(bool retry) = 0;
};
