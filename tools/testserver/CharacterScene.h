#pragma once
// The local test server's character panels: after entering, the player's
// attributes and skills; a pointer to the first tutorial when the player
// asks for help (ChatScene's words); the character
// sheet for its request, the outfits of the sample looks for the outfit
// window's request, a confirmed level for a spell level-up the points pay
// for (with the statistics telling the points left), three quests for
// the quest log and two missions for each of them. A set-look request is
// only recorded. Lives on the server thread.

#include "Purse.h"

#include <QByteArray>
#include <QList>
#include <cstdint>

namespace CharacterScene {

struct Setup
{
    std::uint16_t look = 0;       // the player's outfit; 0: no scene
    std::uint16_t otherLook = 0;  // a second look the outfit list offers
    std::uint32_t outfitName = 0;
    std::uint32_t otherName = 0;
    // The store request (0xe9) answered with the outfit list, not the store.
    bool outfitsForStoreRequest = false;
};

// What the scene sends once the player is in the world.
QList<QByteArray> Enter(const Setup &setup);
// True for the opcodes of the requests Answer takes.
bool Takes(std::uint8_t opcode, const Setup &setup);
// The answer to a request (opcode and frame as received) of a player with
// purse; none for one whose bytes do not check out.
QList<QByteArray> Answer(std::uint8_t opcode, const QByteArray &frame, const Setup &setup, const Purse &purse);
// The answer to a spell level-up request (0xd3): the level granted when the
// purse's skill points pay for it, taking them, with the statistics of a
// player of that level; nothing for an unknown level or too few points.
QList<QByteArray> LevelUp(const QByteArray &frame, std::uint16_t playerLevel, Purse &purse);

// Message contents (opcode and fields).
QByteArray Sheet(const Purse &purse);
QByteArray Attributes();
QByteArray Outfits(const Setup &setup);
QByteArray SpellLevel(std::uint32_t spell, std::uint8_t level);
QByteArray Tutorial(std::uint32_t id);
constexpr std::uint32_t kFirstTutorial = 1;
QByteArray Quests();
QByteArray QuestDetails(std::uint32_t questId);

} // namespace CharacterScene
