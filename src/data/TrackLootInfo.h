#pragma once
// One tracked drop reported by the loot line: which item type, how many,
// when it arrived and from whom.

#include <QByteArray>
#include <QtGlobal>

struct TrackLootInfo
{
    quint32 itemTypeId = 0;
    quint64 arrivedMs = 0;  // system milliseconds since 1970
    quint32 count = 0;
    QByteArray source;      // UTF-8
};
