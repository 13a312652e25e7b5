#pragma once
// What the bestiary's data and messages tell the windows: the kill tracker's
// and the loot tracker's coalesced refreshes, and the cyclopedia's redraws.
// Each call does nothing while its window does not exist. Registered as
// core/GameStateWindows.h tells. User-interface thread only.

#include "base/Registered.h"

#include <cstdint>

class BestiaryWindows : public Registered<BestiaryWindows>
{
public:
    virtual ~BestiaryWindows() = default;

    // dlg_tracker::RequestUpdate.
    virtual void RequestKillTrackerUpdate() = 0;
    // dlg_trackerDrop::RequestRebuild.
    virtual void RequestLootTrackerRebuild() = 0;
    // dlg_cyclopedia::RefreshMobIfShown.
    virtual void RefreshMobIfShown(std::uint32_t mobId) = 0;
    // dlg_cyclopedia::RefreshCategories.
    virtual void RefreshCategories() = 0;
    // dlg_cyclopedia::SetLootTrackChecked.
    virtual void SetLootTrackChecked(std::uint32_t itemTypeId, std::uint8_t state) = 0;
    // dlg_cyclopedia::ShowLootFlags: an item type's ignore or track flag changed.
    virtual void ShowLootFlags() = 0;
};
