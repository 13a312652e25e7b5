#pragma once
// Equipment slot numbers, as the protocol and the inventory use them.

#include <QtGlobal>

enum EquipSlot : quint8 {
    EquipAmulet = 0,
    EquipHelmet = 1,
    EquipQuiver = 2,
    EquipGloves = 3,
    EquipArmor = 4,
    EquipBracelet = 5,
    EquipLeftRing = 6,
    EquipLegs = 7,
    EquipRightRing = 8,
    EquipWeapon = 9,
    EquipBoots = 10,
    EquipShield = 11,
    EquipBag = 12,
    EquipSlot13 = 13,
    EquipNone = 14,
};
