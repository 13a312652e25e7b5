#include "TooltipScene.h"

#include "FieldWriter.h"

namespace TooltipScene {

namespace {

// An item put on top of a tile; its attribute list follows.
FieldWriter AddItem(const Position &centre, int dx, std::uint16_t type)
{
    const Position at(std::uint16_t(centre.x + dx), std::uint16_t(centre.y - 2), centre.z);
    FieldWriter o;
    o.U8(0x70).Pos(at).U32(0xffffffffu).U16(type);
    return o;
}

} // namespace

QList<QByteArray> Opening(const Position &centre, const Types &t)
{
    // Upgrade 5, legendary, worn, attack and critical lines, two of three
    // sockets filled, a creator and an engraving.
    FieldWriter sword = AddItem(centre, -2, t.sword);
    sword.U8(10);
    sword.U8(45).U32(6).U8(54).U32(4).U8(39).U32(64).U8(25).U32(12).U8(12).U32(250).U8(60).U32(3);
    sword.U8(61).U32(t.ruby).U8(2).U8(15).U32(3).U8(48).U32(250);
    sword.U8(62).U32(t.emerald).U8(1).U8(20).U32(2);
    sword.U8(57).Str("Mirela");
    sword.U8(89).Str("for Ada");
    // Locked, awakened, an equip level and forge points.
    FieldWriter helmet = AddItem(centre, -1, t.helmet);
    helmet.U8(5).U8(56).U32(1).U8(70).U32(1).U8(8).U32(30).U8(91).U32(12).U8(22).U32(9);
    FieldWriter bag = AddItem(centre, 1, t.bag);
    bag.U8(0);
    // Ten minutes left, running.
    FieldWriter hourglass = AddItem(centre, 2, t.hourglass);
    hourglass.U8(1).U8(72).U64(10 * 60 * 1000);
    return {sword.bytes, helmet.bytes, bag.bytes, hourglass.bytes};
}

} // namespace TooltipScene
