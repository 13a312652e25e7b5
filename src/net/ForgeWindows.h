#pragma once
// What the forge messages tell the windows: a station's catalogue and
// queues, its time factors, and the progress of forging at once. The queue,
// time-factor and result calls reach a window only while it exists.
// Registered as core/GameStateWindows.h tells. User-interface thread only.

#include "base/Registered.h"
#include "net/ForgeRecords.h"

#include <cstdint>

class ForgeWindows : public Registered<ForgeWindows>
{
public:
    virtual ~ForgeWindows() = default;

    // WindowManager::ShowForja, dlg_forja::Open, then shown activated;
    // counts is null when the station sent none.
    virtual void OpenForge(std::uint32_t titleTextId, std::uint8_t vocationSwitch, std::uint8_t tierSwitch,
                           bool raritySwitch, const std::vector<std::uint32_t> &categories,
                           const ForgeRecipeMap &recipes, const ForgeCounts *counts,
                           const ForgeStationInfo &station) = 0;
    // dlg_forja::SetQueueState (0x99), SetQueueIdle (0x9a), SetQueueJobs (0x9b).
    virtual void SetForgeQueueState(const ForgeQueueInfo &info) = 0;
    virtual void SetForgeQueueIdle(const ForgeQueueInfo &info) = 0;
    virtual void SetForgeQueueJobs(const ForgeQueueInfo &info) = 0;
    // dlg_forja::SetTimeFactors.
    virtual void SetForgeTimeFactors(std::uint8_t stationId, std::uint32_t direct, std::uint32_t queue) = 0;
    // WindowManager::ShowForgeMake, dlg_forge_make::Start, then shown activated.
    virtual void StartForgeProgress(std::uint32_t itemTypeId, std::uint32_t count, std::uint32_t secondsPerItem) = 0;
    // dlg_forge_make::AddResult.
    virtual void AddForgeResult(std::uint8_t result) = 0;
};
