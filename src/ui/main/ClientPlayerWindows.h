#pragma once
// The player messages' calls to the character sheet, the hotkey bar, the PvP
// buttons and the house window. The window manager owns it; it is
// registered while it exists. User-interface thread only.

#include "net/PlayerWindows.h"

class MainWindow;

class ClientPlayerWindows : public PlayerWindows
{
public:
    explicit ClientPlayerWindows(MainWindow &main);

    void UpdatePlayerInfo() override;
    void UpdateExpPerHour() override;
    void RefreshSkills() override;
    void ShowPlayerInfo(bool show, bool activate) override;
    void UpdateHotkeyBar() override;
    void SetPvpMode(std::uint8_t mode) override;
    bool ShowHouseMessage(const QString &text) override;
    void UpdateMoney() override;
    void UpdateSkillLevels() override;

private:
    MainWindow &m_main;
};
