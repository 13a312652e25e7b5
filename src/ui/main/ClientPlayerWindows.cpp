/*
 * Spreads changes in the player's data over the windows that show them, several of which may
 * depend on the same value. Windows are reached through the window manager's pointers and skipped
 * when null, while the hotkey bar and PvP mode belong to the main window. Only the house message
 * reports back whether a window took it.
 */
#include "ui/main/ClientPlayerWindows.h"

#include "ui/dialogs/character/dlg_player_info.h"
#include "ui/dialogs/character/dlg_skills.h"
#include "ui/dialogs/equipment/dlg_forja.h"
#include "ui/dialogs/houses/dlg_house.h"
#include "ui/dialogs/items/dlg_inventory.h"
#include "ui/dialogs/trade/dlg_npc_trade.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"

ClientPlayerWindows::ClientPlayerWindows(MainWindow &main) : m_main(main) {}

void ClientPlayerWindows::UpdatePlayerInfo()
{
    if (dlg_player_info *info = m_main.Windows().playerInfoWindow)
        info->UpdateInfo();
}

void ClientPlayerWindows::UpdateExpPerHour()
{
    if (dlg_player_info *info = m_main.Windows().playerInfoWindow)
        info->UpdateExpPerHour();
}

void ClientPlayerWindows::RefreshSkills()
{
    if (dlg_skills *skills = m_main.Windows().skillsWindow)
        skills->Refresh();
}

void ClientPlayerWindows::ShowPlayerInfo(bool show, bool activate) { m_main.Windows().ShowPlayerInfo(show, activate); }

void ClientPlayerWindows::UpdateHotkeyBar() { m_main.UpdateHotkeyBar(); }

void ClientPlayerWindows::SetPvpMode(std::uint8_t mode) { m_main.SetPvpMode(mode); }

bool ClientPlayerWindows::ShowHouseMessage(const QString &text)
{
    dlg_house *house = m_main.Windows().houseWindow;
    // False tells the caller that the text was not shown, so it can be handled elsewhere.
    if (!house)
        return false;
    house->ShowMessage(text);
    return true;
}

void ClientPlayerWindows::UpdateMoney()
{
    // Each window is checked on its own, so a closed one does not keep the others from updating.
    if (dlg_inventory *inventory = m_main.Windows().inventoryWindow)
        inventory->UpdateMoney();
    if (dlg_npc_trade *trade = m_main.Windows().npcTradeWindow)
        trade->ShowBalances();
    if (dlg_forja *forge = m_main.Windows().forjaWindow)
        forge->UpdateMeans();
}

void ClientPlayerWindows::UpdateSkillLevels()
{
    // The forge refreshes through the same call as for money, so one function covers both.
    if (dlg_forja *forge = m_main.Windows().forjaWindow)
        forge->UpdateMeans();
}
