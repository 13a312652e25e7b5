#pragma once
// The forge windows as the forge messages' test sees them: every call
// recorded as one line. A recipe reads "id:type,category,experience,skill,
// level,time,gold,chance,maximum,type*count;..."; a queue "index@start" and
// its jobs "id:state,recipe,amount,waiting[,first,duration,second]".

#include "data/Item.h"
#include "net/ForgeWindows.h"

#include <QString>
#include <QStringList>

class RecordingForgeWindows : public ForgeWindows
{
public:
    QStringList calls;

    static QString Queues(const ForgeJobQueues &queues)
    {
        QStringList out;
        for (const ForgeJobQueue &q : queues) {
            QStringList jobs;
            for (const ForgeJob &j : q.jobs) {
                QString job = QStringLiteral("%1:%2,%3,%4,%5").arg(j.id).arg(j.state).arg(j.recipeId).arg(j.amount)
                                  .arg(j.waitingSince);
                if (j.timed)
                    job += QStringLiteral(",%1,%2,%3").arg(j.firstExtra).arg(j.duration).arg(j.secondExtra);
                jobs << job;
            }
            out << QStringLiteral("%1@%2[%3]").arg(q.index).arg(q.startTime).arg(jobs.join(QLatin1Char(' ')));
        }
        return out.join(QLatin1Char(' '));
    }
    static QString Counts(const ForgeCounts &counts)
    {
        QStringList pairs;
        for (auto it = counts.begin(); it != counts.end(); ++it)
            pairs << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
        return pairs.join(QLatin1Char(','));
    }
    static QString Info(const ForgeQueueInfo &i)
    {
        return QStringLiteral("%1,%2,%3,%4|%5|%6")
            .arg(i.active)
            .arg(i.stationId)
            .arg(i.queueNumber)
            .arg(i.serverTime)
            .arg(i.stationCounts ? Counts(i.counts) : QStringLiteral("none"), Queues(i.queues));
    }

    void OpenForge(std::uint32_t titleTextId, std::uint8_t vocationSwitch, std::uint8_t tierSwitch, bool raritySwitch,
                   const std::vector<std::uint32_t> &categories, const ForgeRecipeMap &recipes,
                   const ForgeCounts *counts, const ForgeStationInfo &s) override
    {
        QStringList cats, rs;
        for (std::uint32_t c : categories)
            cats << QString::number(c);
        for (const auto &[id, r] : recipes) {
            QStringList materials;
            for (const auto &m : r->materials)
                materials << QStringLiteral("%1*%2").arg(m.itemTypeId).arg(m.count);
            rs << QStringLiteral("%1:%2,%3,%4,%5,%6,%7,%8,%9")
                      .arg(id)
                      .arg(r->product ? r->product->GetTypeId() : 0)
                      .arg(r->categoryId)
                      .arg(r->experience)
                      .arg(r->skillId)
                      .arg(r->requiredSkillLevel)
                      .arg(r->time)
                      .arg(r->gold)
                      .arg(double(r->chance))
                  + QStringLiteral(",%1,%2").arg(r->maximumAmount).arg(materials.join(QLatin1Char(';')));
        }
        calls << QStringLiteral("open %1,%2,%3,%4|%5|%6|%7|%8,%9")
                     .arg(titleTextId)
                     .arg(vocationSwitch)
                     .arg(tierSwitch)
                     .arg(raritySwitch)
                     .arg(cats.join(QLatin1Char(',')), rs.join(QLatin1Char(' ')),
                          counts ? Counts(*counts) : QStringLiteral("none"))
                     .arg(s.stationId)
                     .arg(s.queueCount)
                 + QStringLiteral(",%1,%2,%3,%4,%5,%6|%7")
                       .arg(s.jobsPerQueue)
                       .arg(s.directTimeFactor)
                       .arg(s.queueTimeFactor)
                       .arg(s.firstValue)
                       .arg(s.secondValue)
                       .arg(s.serverTime)
                       .arg(Queues(s.queues));
    }
    void SetForgeQueueState(const ForgeQueueInfo &info) override { calls << QStringLiteral("state ") + Info(info); }
    void SetForgeQueueIdle(const ForgeQueueInfo &info) override { calls << QStringLiteral("idle ") + Info(info); }
    void SetForgeQueueJobs(const ForgeQueueInfo &info) override { calls << QStringLiteral("jobs ") + Info(info); }
    void SetForgeTimeFactors(std::uint8_t stationId, std::uint32_t direct, std::uint32_t queue) override
    {
        calls << QStringLiteral("factors %1,%2,%3").arg(stationId).arg(direct).arg(queue);
    }
    void StartForgeProgress(std::uint32_t itemTypeId, std::uint32_t count, std::uint32_t secondsPerItem) override
    {
        calls << QStringLiteral("progress %1,%2,%3").arg(itemTypeId).arg(count).arg(secondsPerItem);
    }
    void AddForgeResult(std::uint8_t result) override { calls << QStringLiteral("result %1").arg(result); }
};
