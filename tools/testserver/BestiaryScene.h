#pragma once
// The bestiary the local test server keeps for a player in the world: on
// entering, the overview (kill counts of the rat, the wolf and, when given,
// a completed monster for the free seal; a free, a filled and a locked
// seal) and the loot lists (coins ignored, potions tracked at first); each
// attack on the scene's monster counts a rat kill (its count and details)
// and drops a potion on the loot line, flagged tracked while the player
// tracks potions; a monster's selection is answered with its details as far
// as its kills allow; the seal action unlocks, fills or empties a seal; the
// loot flag requests change the player's choices and are answered with the
// new flag. Lives on the server thread.

#include "LootChoices.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <cstdint>
#include <memory>

class BestiaryScene
{
public:
    struct Types
    {
        std::uint32_t rat = 0;  // monster ids of the sample monster file; 0: no scene
        std::uint32_t wolf = 0;
        std::uint32_t ratNeeded = 0;
        std::uint32_t wolfNeeded = 0;
        std::uint32_t ratLook = 0;
        std::uint16_t coins = 0;
        std::uint16_t potion = 0;
        std::uint16_t sword = 0;
        std::uint32_t complete = 0;  // a monster whose kills reach its need; 0: none
        std::uint32_t completeNeeded = 0;
    };

    // The choices start as the loot lists say, kept in loot when given
    // (the connection's, which its loot lines read too).
    BestiaryScene(const Types &types, std::uint32_t sceneMonster, std::shared_ptr<LootChoices> loot = nullptr);

    QList<QByteArray> Enter() const;
    // The answer to a request (opcode and frame as received); none for one
    // that is not the scene's or does not check out.
    QList<QByteArray> Answer(std::uint8_t opcode, const QByteArray &frame);
    static bool Takes(std::uint8_t opcode);

    // Message contents (opcode and fields) the scene sends.
    QByteArray Overview() const;
    QByteArray Details(std::uint32_t mob) const;

private:
    struct Seal
    {
        std::int32_t state;
        std::uint32_t price;
        std::uint32_t look;
    };
    QByteArray Totals(std::uint8_t category) const;
    std::uint32_t Needed(std::uint32_t mob) const;

    Types m_types;
    std::uint32_t m_sceneMonster;
    std::shared_ptr<LootChoices> m_loot;
    QMap<std::uint32_t, std::uint32_t> m_kills;
    QMap<std::uint8_t, Seal> m_seals;
    std::uint32_t m_points = 40;
};
