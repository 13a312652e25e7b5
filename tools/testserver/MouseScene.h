#pragma once
// What the mouse on the map meets in the local test server's world: a
// stack of coins and a bag on the ground south of the player (in
// the items scene's model, so they can be used, moved and taken), and a
// player named Mira who invites the player to her party on entering and,
// once the invitation is answered, asks to trade. Messages are contents
// (opcode and fields, no frame). On the server thread.

#include "base/Position.h"

#include <QByteArray>
#include <QVector>
#include <cstdint>

class ItemsScene;

namespace MouseScene {

constexpr std::uint32_t kMiraId = 0x10000077;

struct Setup
{
    bool enabled = false;
    std::uint16_t coins = 0;
    std::uint16_t bag = 0;  // usable: a right press uses it
};

// On entering: the two things laid in items, and the party invitation.
QVector<QByteArray> Enter(const Setup &setup, ItemsScene *items, const Position &player);
// The answer to a request: the trade request once the invitation is
// answered (0xd1 for Mira); empty for every other request.
QVector<QByteArray> Answer(const Setup &setup, std::uint8_t opcode, const QByteArray &frame);

} // namespace MouseScene
