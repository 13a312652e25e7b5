#include "HudScene.h"

#include "FieldWriter.h"

namespace HudScene {

namespace {

Position Beside(const Position &p, int dx, int dy)
{
    return Position(std::uint16_t(p.x + dx), std::uint16_t(p.y + dy), p.z);
}

// An item put on top of a tile: type, the look byte of a 'T' type, no
// attributes.
QByteArray AddItem(const Position &p, std::uint16_t type, int lookByte = -1)
{
    FieldWriter o;
    o.U8(0x70).Pos(p).U32(0xffffffffu).U16(type);
    if (lookByte >= 0)
        o.U8(std::uint8_t(lookByte));
    return o.U8(0).bytes;
}

QByteArray Condition(std::uint8_t id, std::uint32_t durationMs)
{
    // The condition type's own picture and texts (image 0), with its countdown.
    return FieldWriter().U8(0x28).U8(id).U32(durationMs).U32(0).U32(0).U32(0).U8(1).bytes;
}

} // namespace

QList<QByteArray> Placements(const Position &centre, const Types &t)
{
    return {
        AddItem(Beside(centre, 0, 1), t.lamp),
        AddItem(Beside(centre, 1, 1), t.highlighted),
        AddItem(Beside(centre, -1, 1), t.corpse, 1),
    };
}

QList<QByteArray> Opening(const Position &centre, const Types &t)
{
    return Placements(centre, t) + QList<QByteArray>{
        FieldWriter().U8(0x2d).Pos(Beside(centre, 1, 1)).U32(t.area).U32(t.highlighted).U8(1).bytes,
        // Dusk: a dim, cool world light.
        FieldWriter().U8(0x48).U8(60).U32(0xb0b8ff).bytes,
        Condition(t.longCondition, kLongConditionMs),
        Condition(t.shortCondition, kShortConditionMs),
        // Two hours of the head-up timer, with its banner.
        FieldWriter().U8(0x66).U8(1).U64(2 * 3600 * 1000).U8(1).bytes,
    };
}

QList<QByteArray> Texts(const Types &t, std::uint8_t announcementPosition)
{
    return {
        FieldWriter().U8(0x61).U32(1).U32(t.screenText).U8(0).bytes,
        // A text message of form 2 (a string) in palette colour 184, no arguments.
        FieldWriter().U8(0x11).U8(2).U8(184).Str("Welcome to the square").U8(announcementPosition).U8(0).bytes,
    };
}

QList<Ending> Endings(const Types &t)
{
    const auto removal = [](std::uint8_t id) { return FieldWriter().U8(0x29).U8(id).bytes; };
    return {{kShortConditionMs, removal(t.shortCondition)}, {kLongConditionMs, removal(t.longCondition)}};
}

QByteArray LootNotice(int n, const Types &t)
{
    const int i = (n % 3 + 3) % 3;
    return FieldWriter().U8(0x93).U8(1).U32(t.loot[i]).U32(std::uint32_t(1 + (n * 7) % 40)).bytes;
}

} // namespace HudScene
