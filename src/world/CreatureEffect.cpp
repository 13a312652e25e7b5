/*
 * Compares two effects item by item, which lets Creature::AddEffect recognise a repeated one-shot.
 */
#include "world/CreatureEffect.h"

#include "world/CreatureEffectItem.h"

bool CreatureEffect::HasSameItemTypes(const CreatureEffect &other) const
{
    if (items.size() != other.items.size())
        return false;
    for (size_t i = 0; i < items.size(); ++i) {
        // An empty entry counts as type 0.
        const uint32_t a = items[i] ? items[i]->GetTypeId() : 0;
        const uint32_t b = other.items[i] ? other.items[i]->GetTypeId() : 0;
        if (a != b)
            return false;
    }
    return true;
}
