#pragma once
// The player messages' calls to the character sheet, the hotkey bar and the
// house window. Registered while it exists; the window manager owns it.
// User-interface thread only.

#include "net/PlayerWindows.h"

class MainWindow;

class ClientPlayerWindows : public PlayerWindows
{
public:
    explicit ClientPlayerWindows(MainWindow &main);
    ~ClientPlayerWindows() override;

    void UpdatePlayerInfo() override;
    void ShowPlayerInfo(bool show, bool activate) override;
    void UpdateHotkeyBar() override;
    bool ShowHouseMessage(const QString &text) override;

private:
    MainWindow &m_main;
};
