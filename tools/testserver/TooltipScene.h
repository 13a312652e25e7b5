#pragma once
// What the local test server lays north of the player for the game tooltip:
// message contents (opcode and fields, no frame) putting items with their
// attributes on the tiles, so resting the mouse on one shows its lines: a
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

// The items on the row two tiles north of the player at centre.
QList<QByteArray> Opening(const Position &centre, const Types &types);

} // namespace TooltipScene
