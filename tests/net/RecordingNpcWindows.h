#pragma once
// The NPC windows as the NPC messages' test sees them: every call recorded
// as one line. A trade line reads "type,currency,currency item,price,pack,
// limit,end" when bought and "type,currency,currency item,price,carried,
// depot,limit" when sold.

#include "net/ItemTrade.h"
#include "net/NpcWindows.h"

#include <QString>
#include <QStringList>

class RecordingNpcWindows : public NpcWindows
{
public:
    QStringList calls;
    ItemTradeList buy, sell;

    static QString Describe(const ItemTradeList &lines, bool bought)
    {
        QStringList out;
        for (const auto &l : lines) {
            const QList<quint64> fields =
                bought ? QList<quint64>{l->TypeId(), l->currency, l->currencyItemType, l->unitPrice, l->packCount,
                                        l->limit, l->endTime}
                       : QList<quint64>{l->TypeId(), l->currency, l->currencyItemType, l->unitPrice,
                                        l->inventoryCount, l->depotCount, l->limit};
            QStringList numbers;
            for (quint64 f : fields)
                numbers << QString::number(f);
            out << numbers.join(QLatin1Char(','));
        }
        return out.join(QLatin1Char(' '));
    }

    void CloseServerDialogs() override { calls << QStringLiteral("close all"); }
    void OpenNpcTalk(std::uint32_t npcId, const QString &question, const QStringList &answers) override
    {
        calls << QStringLiteral("talk %1|%2|%3").arg(npcId).arg(question, answers.join(QLatin1Char(';')));
    }
    void OpenNpcTrade(std::uint32_t npcId, const QString &text, std::uint32_t defaultMaximum,
                      const ItemTradeList &buyLines, const ItemTradeList &sellLines, bool storageChoice) override
    {
        buy = buyLines;
        sell = sellLines;
        calls << QStringLiteral("trade %1|%2|%3|%4|buy %5|sell %6")
                     .arg(npcId)
                     .arg(text)
                     .arg(defaultMaximum)
                     .arg(storageChoice)
                     .arg(Describe(buyLines, true), Describe(sellLines, false));
    }
    void UpdateNpcTradeOwnedCounts(const QMap<std::uint32_t, std::uint32_t> &counts) override
    {
        QStringList pairs;
        for (auto it = counts.begin(); it != counts.end(); ++it)
            pairs << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
        calls << QStringLiteral("counts ") + pairs.join(QLatin1Char(','));
    }
    void OpenVocationChange(std::uint32_t npcId, const QString &text, const VocationOffer &offer) override
    {
        QStringList records;
        for (const VocationProgress &p : offer)
            records << QStringLiteral("%1:%2,%3/%4,%5/%6")
                           .arg(p.vocation)
                           .arg(p.level)
                           .arg(p.health)
                           .arg(p.maxHealth)
                           .arg(p.mana)
                           .arg(p.maxMana);
        calls << QStringLiteral("vocation %1|%2|%3").arg(npcId).arg(text, records.join(QLatin1Char(' ')));
    }
};
