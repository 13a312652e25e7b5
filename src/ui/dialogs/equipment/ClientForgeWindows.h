#pragma once
// The forge messages' calls, on the window manager and the two forge
// windows: opening in three steps (shown without activation, filled, shown
// activated); queue records, time factors and results only while their
// window exists. The window manager owns it; it is registered while it
// exists. User-interface thread only.

#include "net/ForgeWindows.h"

class GameWindowHost;

class ClientForgeWindows : public ForgeWindows
{
public:
    explicit ClientForgeWindows(GameWindowHost &host);

    void OpenForge(std::uint32_t titleTextId, std::uint8_t vocationSwitch, std::uint8_t tierSwitch, bool raritySwitch,
                   const std::vector<std::uint32_t> &categories, const ForgeRecipeMap &recipes,
                   const ForgeCounts *counts, const ForgeStationInfo &station) override;
    void SetForgeQueueState(const ForgeQueueInfo &info) override;
    void SetForgeQueueIdle(const ForgeQueueInfo &info) override;
    void SetForgeQueueJobs(const ForgeQueueInfo &info) override;
    void SetForgeTimeFactors(std::uint8_t stationId, std::uint32_t direct, std::uint32_t queue) override;
    void StartForgeProgress(std::uint32_t itemTypeId, std::uint32_t count, std::uint32_t secondsPerItem) override;
    void AddForgeResult(std::uint8_t result) override;

private:
    GameWindowHost &m_host;
};
