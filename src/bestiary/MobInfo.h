#pragma once
// One monster of the monster data file, with what the server has told of
// it so far. Shared by pointer between the database, the windows and the
// trackers. User-interface thread only.

#include "bestiary/MobLootInfo.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class MobInfo
{
public:
    // A new count marks the details stale and asks the kill tracker for a
    // rebuild; the same count changes nothing.
    void SetKillCount(std::uint32_t kills);

    std::uint32_t id = 0;
    QString name;
    std::uint8_t type = 255;  // 0..17, 255 none
    std::uint8_t badgeFlag = 0;
    std::int8_t difficulty = -1;
    std::int32_t level = -1;
    std::int32_t points = -1;
    std::int32_t health = -1;  // -1 until the details arrived
    std::int32_t experience = -1;
    std::int32_t speed = -1;
    std::int16_t armor = -1;
    std::int8_t attackDistance = -1;
    // Air, dark, earth, fire, light, water, physical, and one more.
    std::array<std::int16_t, 8> resistances{};
    std::int16_t resistanceExtra = 0;
    std::uint8_t tracked = 0;
    std::uint32_t killCount = 0;
    std::uint32_t killsNeeded = 0;
    std::uint32_t lookType = 0;
    std::uint8_t needsDetails = 1;
    std::vector<std::shared_ptr<MobLootInfo>> loot;
};

// The name of a monster type; "Invalid" outside 0..17 or without a text table.
QString MobTypeName(std::uint8_t type);
