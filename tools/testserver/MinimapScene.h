#pragma once
// What the local test server shows of the explored map: after entering, an
// area preview north of the player's spawn (bands of three grounds crossed
// by a wall) that the minimap remembers beyond the screen, and a mark of the
// server's beside the spawn; a door cell east of the spawn that takes the
// player into another map area and back; and the messages a test sends to
// move the mark, remove it or wipe an area's explored map. For the big map:
// a map piece around the spawn, and Wren, a party member walking a square
// east of the spawn one cell a tick.

#include "base/Position.h"

#include <QByteArray>
#include <QList>
#include <cstdint>

namespace MinimapScene {

// Item types of the preview; no first ground: no scene.
struct Setup
{
    std::uint32_t grounds[3] = {0, 0, 0};
    std::uint32_t wall = 0;
    std::uint32_t tree = 0;    // 2 x 2 cells, in the map piece
    std::uint32_t outfit = 0;  // Wren's look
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

// 0x97 around centre: the grounds, the wall on the column east of it and
// the tree on the centre's cell.
QByteArray MapPiece(const Position &centre, std::uint8_t flag, const Setup &setup);

constexpr std::uint32_t kWalkerId = 0x50000201;
constexpr std::uint8_t kWalkerShield = 3;
// Where Wren stands at a step: around a square of four cells a side whose
// corner lies two cells east of the spawn.
Position WalkerAt(const Position &spawn, int step);
// 0x89 with Wren's full record, then 0x4a with her place at a step.
QByteArray WalkerJoins(const Position &spawn, const Setup &setup);
QByteArray WalkerStep(const Position &spawn, int step);

} // namespace MinimapScene
