#pragma once
// The player's standing in one vocation, as an NPC that changes vocations
// offers it: the level reached, and the hit points and mana the player
// would have with it as the main vocation. An offer always holds five, for
// the vocations 1 to 5 in order.

#include <array>
#include <cstdint>

struct VocationProgress
{
    std::uint8_t vocation = 0;  // 1..5: the record's place in the offer
    std::uint16_t level = 0;
    std::uint32_t health = 0;
    std::uint32_t maxHealth = 0;
    std::uint32_t mana = 0;
    std::uint32_t maxMana = 0;
};

using VocationOffer = std::array<VocationProgress, 5>;
