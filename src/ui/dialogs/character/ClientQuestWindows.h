#pragma once
// The quest, outfit, book, picture and tutorial messages' calls, on the
// window manager and the character windows: opening in three steps (shown
// without activation, filled, shown activated). The window manager owns it;
// it is registered while it exists. User-interface thread only.

#include "net/QuestWindows.h"

class GameWindowHost;

class ClientQuestWindows : public QuestWindows
{
public:
    explicit ClientQuestWindows(GameWindowHost &host);

    bool MissionsBoardOpen() const override;
    void OpenMissionsBoard(std::uint8_t remaining, std::uint32_t price, const QList<QuestMission> &missions) override;
    void SetMissionState(std::uint32_t missionId, std::uint8_t state) override;
    void SetRemainingAccepts(std::uint8_t count) override;
    void OpenQuestLog(const QList<QuestEntry> &quests) override;
    void SetQuestDetails(std::uint32_t questId, const QList<QuestLogMission> &missions) override;
    void OpenRead(std::uint32_t itemType, const QString &text, std::uint64_t date, const QString &author) override;
    void CloseRead() override;
    void OpenOutfits(const OutfitMap &outfits) override;
    void ShowImage(std::uint32_t imageId) override;
    void ShowTutorial(std::uint32_t tutorialId) override;

private:
    GameWindowHost &m_host;
};
