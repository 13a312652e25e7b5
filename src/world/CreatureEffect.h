#pragma once
// An effect attached to a creature: items drawn on the cells around it. A
// flagged (replace) effect lasts until the server removes or replaces it; a
// one-shot effect ends with the first animation cycle of one of its items.
// The cell (anchorX, anchorY) of the effect's grid lies on the creature.

#include <cstdint>
#include <memory>
#include <vector>

struct CreatureEffectItem;

struct CreatureEffect
{
    uint8_t origin = 0; // 1 self, 2 other players, 3 monsters, else server
    uint32_t id = 0;
    uint8_t anchorX = 0;
    uint8_t anchorY = 0;
    uint8_t replace = 0;
    std::vector<std::shared_ptr<CreatureEffectItem>> items;

    // Same length and, position by position, items of the same type.
    bool HasSameItemTypes(const CreatureEffect &other) const;
};
