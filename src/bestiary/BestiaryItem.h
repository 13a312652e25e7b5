#pragma once
// One seal of the player's bestiary, as the server reports it; kept by the
// bestiary database under its category.

#include <cstdint>

struct BestiaryItem
{
    std::uint8_t category = 0;             // the seal's id
    std::uint32_t sealLookType = 0;        // look of the monster in the seal, 0 none
    std::uint32_t nameTextId = 0;
    std::uint32_t descriptionTextId = 0;
    std::uint32_t imageId = 0;             // the seal's icon
    std::uint32_t unlockPrice = 0;         // shown while locked
    std::int32_t state = -1;               // -1 locked, 0 free, above 0 the monster in it

    bool IsLocked() const { return state < 0; }
    bool HoldsMonster() const { return state > 0; }
};
