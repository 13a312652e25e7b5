#pragma once
// The character windows as the quest messages' test sees them: every call
// recorded as one line; whether the board is open is set by the test.

#include "net/QuestWindows.h"

#include <QString>
#include <QStringList>

class RecordingQuestWindows : public QuestWindows
{
public:
    QStringList calls;
    bool boardOpen = false;

    bool MissionsBoardOpen() const override { return boardOpen; }
    void OpenMissionsBoard(std::uint8_t remaining, std::uint32_t price, const QList<QuestMission> &missions) override
    {
        QStringList rows;
        for (const QuestMission &m : missions)
            rows << QStringList{QString::number(m.id), m.title, m.description, QString::number(m.level),
                                QString::number(m.state), QString::number(m.value)}
                        .join(QLatin1Char(':'));
        calls << QStringLiteral("board %1|%2|%3").arg(remaining).arg(price).arg(rows.join(QLatin1Char(' ')));
    }
    void SetMissionState(std::uint32_t missionId, std::uint8_t state) override
    {
        calls << QStringLiteral("state %1=%2").arg(missionId).arg(state);
    }
    void SetRemainingAccepts(std::uint8_t count) override { calls << QStringLiteral("remaining %1").arg(count); }
    void OpenQuestLog(const QList<QuestEntry> &quests) override
    {
        QStringList rows;
        for (const QuestEntry &q : quests)
            rows << QStringLiteral("%1:%2:%3:%4:%5:%6")
                        .arg(q.id)
                        .arg(q.name)
                        .arg(q.level)
                        .arg(q.completed)
                        .arg(q.secondFlag)
                        .arg(q.expanded);
        calls << QStringLiteral("log ") + rows.join(QLatin1Char(' '));
    }
    void SetQuestDetails(std::uint32_t questId, const QList<QuestLogMission> &missions) override
    {
        QStringList rows;
        for (const QuestLogMission &s : missions)
            rows << QStringList{s.name, s.text, QString::number(s.level), QString::number(s.completed),
                                QString::number(s.state), QString::number(s.value)}
                        .join(QLatin1Char(':'));
        calls << QStringLiteral("details %1|%2").arg(questId).arg(rows.join(QLatin1Char(' ')));
    }
    void OpenRead(std::uint32_t itemType, const QString &text, std::uint64_t date, const QString &author) override
    {
        calls << QStringLiteral("read %1|%2|%3|%4").arg(QString::number(itemType), text, QString::number(date), author);
    }
    void CloseRead() override { calls << QStringLiteral("close read"); }
    void OpenOutfits(const OutfitMap &outfits) override
    {
        QStringList rows;
        for (const auto &o : outfits)
            rows << QStringLiteral("%1:%2:%3:%4:%5:%6")
                        .arg(o->id)
                        .arg(o->nameTextId)
                        .arg(o->maleLook)
                        .arg(o->femaleLook)
                        .arg(o->vocation)
                        .arg(o->usable);
        calls << QStringLiteral("outfits ") + rows.join(QLatin1Char(' '));
    }
    void ShowImage(std::uint32_t imageId) override { calls << QStringLiteral("image %1").arg(imageId); }
    void ShowTutorial(std::uint32_t tutorialId) override { calls << QStringLiteral("tutorial %1").arg(tutorialId); }
};
