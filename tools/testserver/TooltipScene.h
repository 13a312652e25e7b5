#pragma once
// What the local test server lays north of the player for the game tooltip:
// items with their attributes, for the items scene to keep, or the message
// contents (opcode and fields, no frame) putting them on the tiles; resting
// the mouse on one shows its lines: a
// legendary sword with gems, a creator and an engraving, a locked helmet of
// the highest tier, a bag and an hourglass whose time runs out.

#include "base/Position.h"

#include <QByteArray>
#include <QList>
#include <cstdint>

namespace TooltipScene {

// The item types it is made of; the client's item type file holds them.
struct Types
{
    std::uint16_t sword = 0;  // 0: no tooltip scene
    std::uint16_t helmet = 0;
    std::uint16_t bag = 0;
    std::uint16_t hourglass = 0;
    std::uint32_t ruby = 0;  // gems
    std::uint32_t emerald = 0;
};

// One item of the scene: where it lies, its type and its attribute list
// (the count first).
struct Item
{
    Position at;
    std::uint16_t type = 0;
    QByteArray attributes;
};

// The items on the row two tiles north of the player at centre.
QList<Item> Items(const Position &centre, const Types &types);
// The messages laying them on top of their tiles, for a world whose items
// scene does not hold them.
QList<QByteArray> Opening(const Position &centre, const Types &types);

} // namespace TooltipScene
