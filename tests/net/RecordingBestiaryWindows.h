#pragma once
// The bestiary windows as the bestiary messages' test sees them: every call
// recorded as one line.

#include "bestiary/BestiaryWindows.h"

#include <QStringList>

class RecordingBestiaryWindows : public BestiaryWindows
{
public:
    QStringList calls;

    void RequestKillTrackerUpdate() override { calls << QStringLiteral("kill tracker"); }
    void RequestLootTrackerRebuild() override { calls << QStringLiteral("loot tracker"); }
    void RefreshMobIfShown(std::uint32_t mobId) override { calls << QStringLiteral("mob %1").arg(mobId); }
    void RefreshCategories() override { calls << QStringLiteral("seals"); }
    void SetLootTrackChecked(std::uint32_t itemTypeId, std::uint8_t state) override
    {
        calls << QStringLiteral("loot check %1 %2").arg(itemTypeId).arg(state);
    }
    void ShowLootFlags() override { calls << QStringLiteral("loot flags"); }
};
