#pragma once
// The house windows as the house messages' test sees them: every call
// recorded as one line.

#include "net/HouseWindows.h"

#include <QStringList>

class RecordingHouseWindows : public HouseWindows
{
public:
    QStringList calls;
    HouseMap houses;
    HouseManageInfo manage;

    static QString Tiles(const QSet<Position> &tiles)
    {
        QList<Position> sorted = tiles.values();
        std::sort(sorted.begin(), sorted.end());
        QStringList out;
        for (const Position &p : sorted)
            out << QStringLiteral("%1.%2.%3").arg(p.x).arg(p.y).arg(p.z);
        return out.join(QLatin1Char(' '));
    }

    void OpenHouseList(std::uint8_t flag, std::uint32_t houseId, const HouseMap &list) override
    {
        houses = list;
        QStringList records;
        for (const HouseInfoPtr &h : list)
            records << QStringLiteral("%1:%2,%3.%4.%5,%6.%7.%8,%9")
                           .arg(h->id)
                           .arg(h->name)
                           .arg(h->markPosition.x)
                           .arg(h->markPosition.y)
                           .arg(h->markPosition.z)
                           .arg(h->previewCentre.x)
                           .arg(h->previewCentre.y)
                           .arg(h->previewCentre.z)
                           .arg(QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9")
                                    .arg(h->town)
                                    .arg(h->size)
                                    .arg(h->floors)
                                    .arg(h->value)
                                    .arg(h->rent)
                                    .arg(h->occupancy)
                                    .arg(h->owner)
                                    .arg(h->CanAct())
                                    .arg(Tiles(h->tiles)));
        calls << QStringLiteral("list %1 %2|%3").arg(flag).arg(houseId).arg(records.join(QLatin1Char(' ')));
    }
    void OpenHouseManage(const HouseManageInfo &h) override
    {
        manage = h;
        QStringList names;
        for (auto it = h.names.begin(); it != h.names.end(); ++it)
            names << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
        calls << QStringLiteral("manage %1:%2,%3,%4.%5.%6,%7,%8,%9")
                     .arg(h.id)
                     .arg(h.name, h.owner)
                     .arg(h.previewCentre.x)
                     .arg(h.previewCentre.y)
                     .arg(h.previewCentre.z)
                     .arg(QStringLiteral("%1,%2,%3,%4").arg(h.town).arg(h.rent).arg(h.size).arg(h.floors))
                     .arg(QStringLiteral("%1,%2/%3,%4").arg(h.rentDeadlineMs).arg(h.itemsHeld).arg(h.itemLimit).arg(h.points))
                     .arg(names.join(QLatin1Char(';')) + QLatin1Char('|') + Tiles(h.tiles));
    }
    void OpenHouseEnter(std::uint32_t ownHouseId, const QString &caption, const QString &secondCaption,
                        std::uint32_t buttonChoice, const QList<HouseEnterInfo> &entries) override
    {
        QStringList out;
        for (const HouseEnterInfo &e : entries)
            out << QStringLiteral("%1,%2,%3,%4").arg(e.id).arg(e.points).arg(e.name).arg(e.open);
        calls << QStringLiteral("enter %1|%2|%3|%4|%5")
                     .arg(ownHouseId)
                     .arg(caption, secondCaption)
                     .arg(buttonChoice)
                     .arg(out.join(QLatin1Char(' ')));
    }
    void OpenHouseDoorManage(const QMap<QString, bool> &names) override
    {
        QStringList out;
        for (auto it = names.begin(); it != names.end(); ++it)
            out << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
        calls << QStringLiteral("door ") + out.join(QLatin1Char(';'));
    }
    void OpenHouseTransfer(const HouseTransferInfo &t) override
    {
        calls << QStringLiteral("transfer %1|%2|%3|%4|%5|%6")
                     .arg(t.name)
                     .arg(t.editable)
                     .arg(t.owner, t.receiver)
                     .arg(t.gold)
                     .arg(t.pending);
    }
    void OpenHouseUpgrade(std::uint8_t level, std::uint8_t maximum,
                          const QMap<std::uint32_t, std::uint32_t> &needed) override
    {
        QStringList out;
        for (auto it = needed.begin(); it != needed.end(); ++it)
            out << QStringLiteral("%1x%2").arg(it.value()).arg(it.key());
        calls << QStringLiteral("upgrade %1/%2|%3").arg(level).arg(maximum).arg(out.join(QLatin1Char(' ')));
    }
};
