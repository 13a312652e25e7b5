/*
 * Stamps each chat line as it is constructed, from Clock's epoch milliseconds.
 */
#include "core/ChatMessage.h"

#include "base/Clock.h"

#include <QDateTime>

ChatMessage::ChatMessage()
    : time(QDateTime::fromMSecsSinceEpoch(Clock::NowMs()).toString(QStringLiteral("hh:mm")))
{
}
