#pragma once
// The game state's calls to the floating windows and the hotkey bar, on the
// main window they belong to. Registered while it exists; the window manager
// owns it. User-interface thread only.

#include "core/GameStateWindows.h"

class MainWindow;

class ClientGameStateWindows : public GameStateWindows
{
public:
    explicit ClientGameStateWindows(MainWindow &main);

    void ShowChat(bool show) override;
    void ShowMinimap(bool show) override;
    void ShowBattle(bool show) override;
    void ShowParty(bool show) override;
    void ShowInventory(bool show) override;
    void ShowVip(bool show, bool activate) override;
    void ShowTracker(bool show, bool activate) override;
    void ShowTrackerDrop(bool show, bool activate) override;
    void UpdateMinimap() override;
    void RequestPartyUpdate(bool rebuild) override;
    void UpdateBigMapPartyMember(uint32_t creatureId) override;
    void RemoveBigMapPartyMember(uint32_t creatureId) override;
    void UpdateHotkeyButton(uint8_t index) override;
    void DropCachedText(uint32_t textId) override;
    void ClearAllChannels() override;

private:
    MainWindow &m_main;
};
