/*
 * Works out a condition's remaining time from the steady clock on each call, and falls back to the
 * shared type table for texts and image the condition does not set itself.
 */
#include "data/Condition.h"

#include "base/Clock.h"
#include "data/ConditionTypeTable.h"

Condition::Condition(quint8 conditionId, quint32 durationMs)
    : id(conditionId), duration(durationMs), startedUs(Clock::SteadyUs())
{
}

quint32 Condition::GetRemainingMs() const
{
    const qint64 elapsedMs = (Clock::SteadyUs() - startedUs) / 1000;
    // Signed 64-bit, so an overrun goes negative instead of wrapping: 5000 ms with 5200 elapsed
    // gives -200, returned as 0.
    const qint64 left = qint64(duration) - elapsedMs;
    return left > 0 ? quint32(left) : 0;
}

quint32 Condition::GetImageId() const
{
    // Tested first, so this id shows no image even when imageId is set.
    if (id == 179)
        return 0;
    if (imageId != 0)
        return imageId;
    const auto type = ConditionTypeTable::Instance().FindType(id);
    return type ? type->imageId : 0;
}

quint32 Condition::GetNameTextId() const
{
    if (nameTextId != 0)
        return nameTextId;
    const auto type = ConditionTypeTable::Instance().FindType(id);
    return type ? type->nameTextId : 0;
}

quint32 Condition::GetDescriptionTextId() const
{
    if (descriptionTextId != 0)
        return descriptionTextId;
    const auto type = ConditionTypeTable::Instance().FindType(id);
    return type ? type->descriptionTextId : 0;
}
