#pragma once
// The bestiary's calls to the cyclopedia and the two trackers. The window
// manager owns it; it is registered while it exists.
// User-interface thread only.

#include "bestiary/BestiaryWindows.h"

class MainWindow;

class ClientBestiaryWindows : public BestiaryWindows
{
public:
    explicit ClientBestiaryWindows(MainWindow &main);

    void RequestKillTrackerUpdate() override;
    void RequestLootTrackerRebuild() override;
    void RefreshMobIfShown(std::uint32_t mobId) override;
    void RefreshCategories() override;
    void SetLootTrackChecked(std::uint32_t itemTypeId, std::uint8_t state) override;
    void ShowLootFlags() override;

private:
    MainWindow &m_main;
};
