#pragma once
// What the local test server shows of the explored map: after entering, an
// area preview north of the player's spawn (bands of three grounds crossed
// by a wall) that the minimap remembers beyond the screen, and a mark of the
// server's beside the spawn; a door cell east of the spawn that takes the
// player into another map area and back; and the messages a test sends to
// move the mark, remove it or wipe an area's explored map.

#include "core/Position.h"

#include <QByteArray>
#include <QList>
#include <cstdint>

namespace MinimapScene {

// Item types of the preview; no first ground: no scene.
struct Setup
{
    std::uint32_t grounds[3] = {0, 0, 0};
    std::uint32_t wall = 0;
};

constexpr std::uint16_t kSpawnMarkId = 1;
constexpr std::uint8_t kSpawnMarkType = 2;
// Stepping on the door cell, this many cells east of the spawn, takes the
// player into the other area, and stepping on it again back.
constexpr int kDoorEast = 3;
constexpr std::uint32_t kDoorArea = 3;
// The preview's centre lies this many cells north of the spawn; its wall
// runs north to south this many cells east of that centre.
constexpr int kPreviewNorth = 20;
constexpr int kWallEast = 4;

// 0x34: the mark id on a cell, of a kind, with a text.
QByteArray AddMark(std::uint16_t id, const Position &at, std::uint8_t type, const QByteArray &text);
// 0x35
QByteArray RemoveMark(std::uint16_t id);
// 0x98: kind 1 names the area; other kinds carry none.
QByteArray ClearArea(std::uint8_t kind, std::uint32_t area);
// 0x96 around centre: 31 columns by 19 rows of grounds, the wall on one.
QByteArray AreaPreview(const Position &centre, const Setup &setup);
bool IsDoor(const Position &spawn, const Position &at);
// The preview north of the spawn and the mark one cell east of the spawn.
QList<QByteArray> Opening(const Position &spawn, const Setup &setup);

} // namespace MinimapScene
