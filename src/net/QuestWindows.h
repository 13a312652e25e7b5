#pragma once
// What the quest, outfit, book, picture and tutorial messages tell the
// windows. Registered as core/GameStateWindows.h tells. User-interface
// thread only.

#include "base/Registered.h"
#include "net/QuestRecords.h"

#include <QList>
#include <cstdint>

class QString;

class QuestWindows : public Registered<QuestWindows>
{
public:
    virtual ~QuestWindows() = default;

    // Whether the missions board exists.
    virtual bool MissionsBoardOpen() const = 0;
    // WindowManager::ShowQuestTable, dlg_quest_table::SetMissions, then
    // shown activated.
    virtual void OpenMissionsBoard(std::uint8_t remaining, std::uint32_t price, const QList<QuestMission> &missions) = 0;
    // dlg_quest_table::SetMissionState, while the board exists.
    virtual void SetMissionState(std::uint32_t missionId, std::uint8_t state) = 0;
    // dlg_quest_table::SetRemainingAccepts, while the board exists.
    virtual void SetRemainingAccepts(std::uint8_t count) = 0;
    // WindowManager::ShowQuestLog, the list replaced, dlg_quest_log::RebuildTable,
    // then shown activated.
    virtual void OpenQuestLog(const QList<QuestEntry> &quests) = 0;
    // The missions of the first quest with that id replaced, then the table
    // rebuilt, while the quest log exists.
    virtual void SetQuestDetails(std::uint32_t questId, const QList<QuestLogMission> &missions) = 0;
    // WindowManager::ShowRead, dlg_read::Open, then shown activated.
    virtual void OpenRead(std::uint32_t itemType, const QString &text, std::uint64_t date, const QString &author) = 0;
    // WindowManager::ShowRead with show false.
    virtual void CloseRead() = 0;
    // WindowManager::ShowOutfit, the outfits replaced, dlg_outfit::LoadCurrentLook,
    // then shown activated.
    virtual void OpenOutfits(const OutfitMap &outfits) = 0;
    // WindowManager::ShowShowImage without activation, dlg_show_image::ShowImage.
    virtual void ShowImage(std::uint32_t imageId) = 0;
    // WindowManager::ShowTutorial, shown activated on that tutorial.
    virtual void ShowTutorial(std::uint32_t tutorialId) = 0;
};
