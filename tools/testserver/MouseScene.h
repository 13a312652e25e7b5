#pragma once
// What the mouse on the map meets in the local test server's world: a
// stack of coins and a bag on the ground south of the player (in
// the items scene's model, so they can be used, moved and taken), and
// Mira (the chat scene's talker), who answers the player's party invitation
// with one of her own and, once that is answered, asks to trade. Messages
// are contents (opcode and fields, no frame). On the server thread.

#include "ChatScene.h"

#include "base/Position.h"

#include <QByteArray>
#include <QVector>
#include <cstdint>

class ItemsScene;

namespace MouseScene {

constexpr std::uint32_t kMiraId = ChatScene::kSpeakerId;

struct Setup
{
    bool enabled = false;
    std::uint16_t coins = 0;
    std::uint16_t bag = 0;  // usable: a right press uses it
};

// On entering: the two things laid in items.
QVector<QByteArray> Enter(const Setup &setup, ItemsScene *items, const Position &player);
// The answer to a request: Mira's party invitation for the player's
// (0xd1 for Mira, action 100), her trade request once hers is answered
// (0xd1, action 105 or 109); empty for every other request.
QVector<QByteArray> Answer(const Setup &setup, std::uint8_t opcode, const QByteArray &frame);

} // namespace MouseScene
