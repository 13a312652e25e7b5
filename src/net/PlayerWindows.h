#pragma once
// What the player messages tell the windows: the character sheet, the
// skills window, the
// hotkey bar (its item counts), the PvP mode buttons, the equipment window's
// money, the forge and the house window, which shows the house
// list texts in place of the screen message. Registered as
// core/GameStateWindows.h tells. User-interface thread only.

#include "base/Registered.h"

#include <cstdint>

class QString;

class PlayerWindows : public Registered<PlayerWindows>
{
public:
    virtual ~PlayerWindows() = default;

    // dlg_player_info::UpdateInfo, while the character sheet exists.
    virtual void UpdatePlayerInfo() = 0;
    // dlg_player_info::UpdateExpPerHour, while the character sheet exists.
    virtual void UpdateExpPerHour() = 0;
    // dlg_skills::Refresh, while the skills window exists.
    virtual void RefreshSkills() = 0;
    // WindowManager::ShowPlayerInfo.
    virtual void ShowPlayerInfo(bool show, bool activate) = 0;
    // MainWindow::UpdateHotkeyBar.
    virtual void UpdateHotkeyBar() = 0;
    // MainWindow::SetPvpMode.
    virtual void SetPvpMode(std::uint8_t mode) = 0;
    // dlg_house::ShowMessage; false when no house window takes it.
    virtual bool ShowHouseMessage(const QString &text) = 0;
    // The balances shown changed (the money, or the owned count of an item
    // an NPC trades for): dlg_inventory::UpdateMoney,
    // dlg_npc_trade::ShowBalances and dlg_forja::UpdateMeans, while their
    // windows exist.
    virtual void UpdateMoney() = 0;
    // The skill levels changed: dlg_forja::UpdateMeans, while the forge
    // exists.
    virtual void UpdateSkillLevels() = 0;
};
