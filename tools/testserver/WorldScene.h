#pragma once
// The world the local test server shows a player who has entered: message
// contents (opcode and fields, no frame) for the map around the player, the
// creatures on it, the player's statistics and the steps that follow.
// Hand them to TestServer::SendToWorld inside TestServer::Frame.

#include "Purse.h"

#include "base/Position.h"

#include <QByteArray>
#include <array>
#include <cstdint>

namespace WorldScene {

// The item and look types the scene is made of; the caller's item type
// file must hold them.
struct Types
{
    std::uint16_t ground = 0;  // not stackable
    std::uint16_t chair = 0;   // not stackable
    std::uint16_t outfit = 0;  // a creature look
    std::uint16_t monsterOutfit = 0;  // the monster's look; 0: outfit
    std::uint32_t monsterValue = 0;   // the monster's bestiary entry (its monster file id); 0: none
    bool groundAbove = true;  // false: the floors above the player's are open sky
};

// The player who entered: the character the list offered, or a knight
// called "Alba" when the client named none.
struct Player
{
    QByteArray name = QByteArrayLiteral("Alba");
    std::uint16_t level = 8;
    std::uint8_t vocation = 1;
    std::array<std::uint8_t, 6> colours{78, 68, 58, 76, 0, 0};
    std::uint8_t subVocation = 0;  // 0 for none
    std::uint8_t sex = 1;          // 1 male, 2 female
};

// A full description (8 or 5 floors around centre, every tile a ground, the
// player on the centre, a chair east of it unless its type is 0, a monster
// called "Rat" two cells north), compressed with zlib when compressed is set.
QByteArray MapDescription(std::uint32_t area, const Position &centre, const Types &types, std::uint32_t playerId,
                          std::uint32_t monsterId, bool compressed, const Player &player = Player());
// The same with the chair and the monster around arrival, the cell the
// player came in on, while the player stands on centre.
QByteArray MapDescription(std::uint32_t area, const Position &centre, const Position &arrival, const Types &types,
                          std::uint32_t playerId, std::uint32_t monsterId, bool compressed, const Player &player);
// The player's own description (0x44), standing at `at`.
QByteArray PlayerDescription(const Position &at, const Types &types, std::uint32_t playerId, const Player &player);
// One step east from centre on a floor above ground: the column that
// enters the window, every tile a ground.
QByteArray StepEast(const Position &newCentre, const Types &types);
// One step of the player from centre in a direction (1 north, 2 east,
// 3 south, 4 west, 5 south-west, 6 south-east, 7 north-west, 8 north-east)
// on a floor above ground: the rows, then the columns that enter the
// window, every tile a ground. Empty for another direction.
QByteArray Step(const Position &centre, std::uint8_t direction, const Types &types);
// Where that step leads; centre itself for another direction.
Position StepTarget(const Position &centre, std::uint8_t direction);
// A creature's step.
QByteArray CreatureMove(std::uint32_t id, const Position &from, const Position &to);
// A line on the player's screen, as a refusal comes.
QByteArray ScreenLine(const QByteArray &text);
// The screen line that refuses a move the world does not allow.
constexpr const char *kNotPossible = "Sorry, not possible.";
// The skill points the player has to spend on spell levels at first.
constexpr std::uint16_t kSkillPoints = Purse{}.skillPoints;
// The character's town and capacity: the sheet and every statistics
// message tell the same, so neither overwrites the other's.
constexpr std::uint8_t kTown = 4;
constexpr std::uint16_t kCapacity = 1450;
// The most a stack of one stackable type holds, in a bag cell or the depot.
constexpr std::uint8_t kMaxStack = 100;
// Statistics: level, experience, health and maximum, gold and crystals, the
// skill points, the rest fixed (town and capacity the above).
QByteArray PlayerStats(std::uint16_t level, std::uint64_t experience, std::uint32_t health, std::uint32_t maxHealth,
                       std::uint64_t gold = 1000, std::uint64_t crystals = 0, std::uint64_t unverifiedCrystals = 0,
                       std::uint16_t skillPoints = kSkillPoints);
// The same with the money of a purse, its two other balances included.
QByteArray PlayerStats(std::uint16_t level, std::uint64_t experience, std::uint32_t health, std::uint32_t maxHealth,
                       const Purse &purse, std::uint16_t skillPoints = kSkillPoints);
// The health every scene of the world played tells, and the share of it
// the player's creature record shows (rounded up, as the statistics give it).
constexpr std::uint32_t kPlayerHealth = 180;
constexpr std::uint32_t kPlayerMaxHealth = 220;
constexpr std::uint8_t kPlayerHealthPercent = (100 * kPlayerHealth + kPlayerMaxHealth - 1) / kPlayerMaxHealth;
constexpr std::uint32_t kPlayerMana = 30;
constexpr std::uint32_t kPlayerMaxMana = 40;
// The statistics of the world played: the player's level and purse (its
// skill points too), experience part of the way through that level, and that health.
QByteArray PlayerStats(std::uint16_t level, const Purse &purse);
// The world light.
QByteArray WorldLight(std::uint8_t level, std::uint32_t rgb);

} // namespace WorldScene
