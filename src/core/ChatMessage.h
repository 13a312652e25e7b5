#pragma once
// One chat line, shared by pointer between the channel that keeps it and the
// chat window that drew it last. Made on arrival with the local time as
// "hh:mm", no place on the map (2048, 2048, 15) and no level. The text is
// plain, shown as typed, unless the client built the line itself as rich
// text (richText), and then every outside string in it was escaped.

#include "base/Position.h"

#include <QString>
#include <cstdint>

struct ChatMessage
{
    ChatMessage();

    uint8_t channelType = 0;
    uint8_t colorId = 0;
    Position position;
    QString time;
    QString sender;  // empty for system lines
    QString text;
    uint16_t level = 0;  // 0: the line shows no sender
    bool richText = false;
};
