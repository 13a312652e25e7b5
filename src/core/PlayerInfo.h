#pragma once
// One character of the account on the chosen world, as the character
// carousel shows it. Held by shared pointer in PlayerSession's character list.

#include <QString>
#include <array>
#include <cstdint>

struct PlayerInfo
{
    QString name;
    uint32_t id = 0;
    uint32_t accountValue = 0;  // header value of the character list; 0 when created here
    uint32_t outfitType = 0;
    uint16_t level = 0;
    uint8_t index = 0;
    uint8_t vocation = 0;  // 1..5
    uint8_t sex = 0;       // 1 male, 2 female; 0 in list entries
    std::array<uint8_t, 6> colours{};
};
