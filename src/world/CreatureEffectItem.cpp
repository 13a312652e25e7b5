/*
 * Creates the effect's item and answers type 0 when there is none.
 */
#include "world/CreatureEffectItem.h"

#include "data/Item.h"

CreatureEffectItem::CreatureEffectItem(uint8_t px, uint8_t py, uint32_t typeId)
    : x(px), y(py), item(CreateItem(typeId, 1))
{
}

uint32_t CreatureEffectItem::GetTypeId() const { return item ? item->GetTypeId() : 0; }
