#include "core/GameMessage.h"

#include "base/Clock.h"

#include <algorithm>

GameMessage::GameMessage(uint8_t type_, const QString &text_, uint8_t value_)
    : type(type_), text(text_), value(value_), displayMs(DisplayTimeFor(text_)),
      m_startUs(Clock::SteadyUs())
{
}

int32_t GameMessage::DisplayTimeFor(const QString &text)
{
    // Long texts are read slower; the length is capped so the product stays in range.
    const qint64 chars = std::min<qint64>(text.size(), 1000000);
    return int32_t(std::max<qint64>(5000, 150 * chars));
}

qint64 GameMessage::ElapsedMs() const { return (Clock::SteadyUs() - m_startUs) / 1000; }
