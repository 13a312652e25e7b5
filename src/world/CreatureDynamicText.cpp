/*
 * Places a floating text beside its creature and derives its motion and fading from its age alone,
 * so nothing has to be updated between paints.
 */
#include "world/CreatureDynamicText.h"

#include "base/Clock.h"
#include "world/Creature.h"
#include "world/GameText.h"

#include <algorithm>

namespace {

constexpr int32_t kSlotOffsets[5] = {0, 30, -30, 15, -15};

} // namespace

CreatureDynamicText::CreatureDynamicText(const std::shared_ptr<Creature> &creature, int32_t value,
                                         uint8_t colour, uint8_t kind)
    : m_value(value), m_colour(colour), m_kind(kind), m_creature(creature),
      m_startMs(uint64_t(std::max<qint64>(0, Clock::NowMs())))
{
    // Taking the slot advances the creature's counter, which makes its next text land elsewhere.
    if (m_creature)
        m_offsetX = kSlotOffsets[m_creature->TakeTextSlot() % 5];
}

double CreatureDynamicText::GetProgress(uint64_t nowMs) const
{
    return std::min(1.0, double(GetAge(nowMs)) / double(kLifeMs));
}

double CreatureDynamicText::GetOpacity(uint64_t nowMs) const
{
    // Full until half its life; at 1125 ms it is 0.75, and at the end 0.5.
    return std::clamp(1.5 - GetProgress(nowMs), 0.0, 1.0);
}

CreatureDynamicText::~CreatureDynamicText()
{
    if (m_textImage)
        m_textImage->Release();
}
