#pragma once
// What the local test server adds to the world played for the head-up
// display: message contents (opcode and fields, no frame) that put a lamp
// south of the player under a dim world light, a highlighted bag and a corpse
// that may be opened, two timed conditions (removed when they run out), the
// head-up timer with its banner, a screen text and an announcement, and loot
// notices, of which the server sends one every few seconds.

#include "base/Position.h"

#include <QByteArray>
#include <QList>
#include <cstdint>

namespace HudScene {

// The item types, conditions and texts the scene is made of; the caller's
// data files must hold them.
struct Types
{
    std::uint16_t lamp = 0;         // gives light (type 12111)
    std::uint16_t highlighted = 0;  // a bag the server highlights
    std::uint16_t corpse = 0;       // a 'T' corpse, opened when its look byte is set
    std::uint32_t loot[3] = {0, 0, 0};
    std::uint8_t longCondition = 0;   // lasts a minute
    std::uint8_t shortCondition = 0;  // lasts 12 s, blinking through the last 5
    std::uint32_t screenText = 0;
    std::uint32_t area = 1;           // the area of the world played
};

// The things around the player at centre, the light, the conditions and
// the head-up timer.
QList<QByteArray> Opening(const Position &centre, const Types &types);
// Of those, the things on their tiles.
QList<QByteArray> Placements(const Position &centre, const Types &types);
// The screen text and the announcement (position 1 top, 2 middle, 3
// bottom), which stay a few seconds.
QList<QByteArray> Texts(const Types &types, std::uint8_t announcementPosition = 1);
// The n-th loot notice (n from 0): one item of the loot types in turn.
QByteArray LootNotice(int n, const Types &types);

constexpr int kLootEveryMs = 4000;
constexpr std::uint32_t kLongConditionMs = 60000;
constexpr std::uint32_t kShortConditionMs = 12000;

// What ends, and when after the opening: each condition's removal.
struct Ending
{
    std::uint32_t afterMs;
    QByteArray message;
};
QList<Ending> Endings(const Types &types);

} // namespace HudScene
