#include "ui/dialogs/character/ClientQuestWindows.h"

#include "ui/dialogs/character/dlg_outfit.h"
#include "ui/dialogs/character/dlg_quest_log.h"
#include "ui/dialogs/character/dlg_quest_table.h"
#include "ui/dialogs/character/dlg_read.h"
#include "ui/dialogs/character/dlg_show_image.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"

ClientQuestWindows::ClientQuestWindows(MainWindow &main) : m_main(main) {}

bool ClientQuestWindows::MissionsBoardOpen() const { return m_main.Windows().questTableWindow != nullptr; }

void ClientQuestWindows::OpenMissionsBoard(std::uint8_t remaining, std::uint32_t price,
                                           const QList<QuestMission> &missions)
{
    WindowManager &windows = m_main.Windows();
    windows.ShowQuestTable(true, false);
    if (dlg_quest_table *board = windows.questTableWindow)
        board->SetMissions(remaining, price, missions);
    windows.ShowQuestTable(true, true);
}

void ClientQuestWindows::SetMissionState(std::uint32_t missionId, std::uint8_t state)
{
    if (dlg_quest_table *board = m_main.Windows().questTableWindow)
        board->SetMissionState(missionId, state);
}

void ClientQuestWindows::SetRemainingAccepts(std::uint8_t count)
{
    if (dlg_quest_table *board = m_main.Windows().questTableWindow)
        board->SetRemainingAccepts(count);
}

void ClientQuestWindows::OpenQuestLog(const QList<QuestEntry> &quests)
{
    WindowManager &windows = m_main.Windows();
    windows.ShowQuestLog(true, false);
    if (dlg_quest_log *log = windows.questLogWindow) {
        log->quests = quests;
        log->RebuildTable();
    }
    windows.ShowQuestLog(true, true);
}

void ClientQuestWindows::SetQuestDetails(std::uint32_t questId, const QList<QuestLogMission> &missions)
{
    dlg_quest_log *log = m_main.Windows().questLogWindow;
    if (!log)
        return;
    for (QuestEntry &quest : log->quests) {
        if (quest.id == questId) {
            quest.missions = missions;
            break;
        }
    }
    log->RebuildTable();
}

void ClientQuestWindows::OpenRead(std::uint32_t itemType, const QString &text, std::uint64_t date,
                                  const QString &author)
{
    WindowManager &windows = m_main.Windows();
    windows.ShowRead(true, false);
    if (dlg_read *read = windows.readWindow)
        read->Open(itemType, text, date, author);
    windows.ShowRead(true, true);
}

void ClientQuestWindows::CloseRead() { m_main.Windows().ShowRead(false, true); }

void ClientQuestWindows::OpenOutfits(const OutfitMap &outfits)
{
    WindowManager &windows = m_main.Windows();
    windows.ShowOutfit(true, false);
    if (dlg_outfit *outfit = windows.outfitWindow) {
        outfit->SetOutfits(outfits);
        outfit->LoadCurrentLook();
    }
    windows.ShowOutfit(true, true);
}

void ClientQuestWindows::ShowImage(std::uint32_t imageId)
{
    WindowManager &windows = m_main.Windows();
    windows.ShowShowImage(true, false);
    if (dlg_show_image *viewer = windows.showImageWindow)
        viewer->ShowImage(imageId);
}

void ClientQuestWindows::ShowTutorial(std::uint32_t tutorialId)
{
    m_main.Windows().ShowTutorial(true, std::int32_t(tutorialId), true);
}
