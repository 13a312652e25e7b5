/*
 * Turns calls about quests, books, outfits and pictures into actions on the windows that the host
 * holds. The opening calls show a window, read its pointer from the host and hand over the data;
 * the updating calls touch a window that already exists and do nothing otherwise. No quest data is
 * kept here: the quest list lives in the quest log window.
 */
#include "ui/dialogs/character/ClientQuestWindows.h"

#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/character/dlg_outfit.h"
#include "ui/dialogs/character/dlg_quest_log.h"
#include "ui/dialogs/character/dlg_quest_table.h"
#include "ui/dialogs/character/dlg_read.h"
#include "ui/dialogs/character/dlg_show_image.h"

ClientQuestWindows::ClientQuestWindows(GameWindowHost &host) : m_host(host) {}

bool ClientQuestWindows::MissionsBoardOpen() const { return m_host.questTableWindow != nullptr; }

void ClientQuestWindows::OpenMissionsBoard(std::uint8_t remaining, std::uint32_t price,
                                           const QList<QuestMission> &missions)
{
    GameWindowHost &windows = m_host;
    windows.ShowWindow(WindowId::QuestTable, true, false);
    // The pointer is read after the first show, since the window may not exist before it. A null
    // one skips the filling, and the final show is still requested.
    if (dlg_quest_table *board = windows.questTableWindow)
        board->SetMissions(remaining, price, missions);
    windows.ShowWindow(WindowId::QuestTable, true, true);
}

void ClientQuestWindows::SetMissionState(std::uint32_t missionId, std::uint8_t state)
{
    if (dlg_quest_table *board = m_host.questTableWindow)
        board->SetMissionState(missionId, state);
}

void ClientQuestWindows::SetRemainingAccepts(std::uint8_t count)
{
    if (dlg_quest_table *board = m_host.questTableWindow)
        board->SetRemainingAccepts(count);
}

void ClientQuestWindows::OpenQuestLog(const QList<QuestEntry> &quests)
{
    GameWindowHost &windows = m_host;
    windows.ShowWindow(WindowId::QuestLog, true, false);
    if (dlg_quest_log *log = windows.questLogWindow) {
        log->quests = quests;
        log->RebuildTable();
    }
    windows.ShowWindow(WindowId::QuestLog, true, true);
}

void ClientQuestWindows::SetQuestDetails(std::uint32_t questId, const QList<QuestLogMission> &missions)
{
    dlg_quest_log *log = m_host.questLogWindow;
    if (!log)
        return;
    // The first quest with that id takes the new mission list in place of its old one. An unknown
    // id changes no entry, though the table is rebuilt all the same.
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
    GameWindowHost &windows = m_host;
    windows.ShowWindow(WindowId::Read, true, false);
    if (dlg_read *read = windows.readWindow)
        read->Open(itemType, text, date, author);
    windows.ShowWindow(WindowId::Read, true, true);
}

void ClientQuestWindows::CloseRead() { m_host.ShowWindow(WindowId::Read, false, true); }

void ClientQuestWindows::OpenOutfits(const OutfitMap &outfits)
{
    GameWindowHost &windows = m_host;
    windows.ShowWindow(WindowId::Outfit, true, false);
    if (dlg_outfit *outfit = windows.outfitWindow) {
        // The outfits go in first, so that the current look is loaded with the new choices in
        // place.
        outfit->SetOutfits(outfits);
        outfit->LoadCurrentLook();
    }
    windows.ShowWindow(WindowId::Outfit, true, true);
}

void ClientQuestWindows::ShowImage(std::uint32_t imageId)
{
    GameWindowHost &windows = m_host;
    // Unlike the book or the outfits, the viewer gets no second, activating show after it is
    // filled.
    windows.ShowWindow(WindowId::ShowImage, true, false);
    if (dlg_show_image *viewer = windows.showImageWindow)
        viewer->ShowImage(imageId);
}

void ClientQuestWindows::ShowTutorial(std::uint32_t tutorialId)
{
    // The id is passed on as a signed number, so one above 2147483647 would arrive negative.
    m_host.ShowTutorial(true, std::int32_t(tutorialId), true);
}
