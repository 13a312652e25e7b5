#pragma once
// One end of an item move: where an item is taken from or dropped on.
// GameState keeps the source and the target of the current drag and turns
// the pair into one move request.

#include "base/Position.h"

#include <cstdint>

struct ItemLocation
{
    // Kinds of place.
    enum Kind : int32_t {
        None = 0,
        MapTile = 1,
        Loot = 2,
        EquipmentSlot = 3,
        ContainerSlot = 4,
        Depot = 5,
        Repair = 7,
        Improve = 9,
        Trade = 10,
        MailWriting = 11,
        MailReceived = 12,
        Market = 13,
        GemSocket = 14,
        RarityUpgrade = 15,
        Dismantle = 16,
    };

    int32_t kind = None;
    int32_t itemType = 0;
    int32_t count = 100;
    uint8_t flag = 0;
    uint8_t place = 0;  // a container location or an equipment slot code
    Position position;
    int32_t slot = 0;
    uint8_t index = 0;
};
