/*
 * Battle and party updates reach their window only while it exists and are otherwise dropped. The
 * end of a walk goes to the main window itself, so it does not depend on either list.
 */
#include "ui/main/ClientCreatureWindows.h"

#include "ui/dialogs/character/dlg_battle_ogl.h"
#include "ui/dialogs/social/dlg_party.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"

ClientCreatureWindows::ClientCreatureWindows(MainWindow &main) : m_main(main) {}

void ClientCreatureWindows::RequestBattleUpdate(bool rebuild)
{
    if (dlg_battle_ogl *battle = m_main.Windows().battleWindow)
        battle->RequestUpdate(rebuild);
}

void ClientCreatureWindows::RequestPartyUpdate(bool rebuild)
{
    if (dlg_party *party = m_main.Windows().partyWindow)
        party->RequestUpdate(rebuild);
}

void ClientCreatureWindows::WalkStopped(bool retry) { m_main.WalkStopped(retry); }
