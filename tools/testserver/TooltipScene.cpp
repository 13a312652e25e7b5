#include "TooltipScene.h"

#include "FieldWriter.h"

namespace TooltipScene {

namespace {

// An item north of the player; its attribute list follows.
Item At(const Position &centre, int dx, std::uint16_t type)
{
    return Item{Position(std::uint16_t(centre.x + dx), std::uint16_t(centre.y - 2), centre.z), type, {}};
}

} // namespace

QList<Item> Items(const Position &centre, const Types &t)
{
    // Upgrade 5, legendary, worn, attack and critical lines, two of three
    // sockets filled, a creator and an engraving.
    Item sword = At(centre, -2, t.sword);
    FieldWriter a;
    a.U8(10);
    a.U8(45).U32(6).U8(54).U32(4).U8(39).U32(64).U8(25).U32(12).U8(12).U32(250).U8(60).U32(3);
    a.U8(61).U32(t.ruby).U8(2).U8(15).U32(3).U8(48).U32(250);
    a.U8(62).U32(t.emerald).U8(1).U8(20).U32(2);
    a.U8(57).Str("Mirela");
    a.U8(89).Str("for Ada");
    sword.attributes = a.bytes;
    // Locked, awakened, an equip level and forge points.
    Item helmet = At(centre, -1, t.helmet);
    helmet.attributes = FieldWriter().U8(5).U8(56).U32(1).U8(70).U32(1).U8(8).U32(30).U8(91).U32(12).U8(22).U32(9).bytes;
    Item bag = At(centre, 1, t.bag);
    bag.attributes = FieldWriter().U8(0).bytes;
    // Ten minutes left, running.
    Item hourglass = At(centre, 2, t.hourglass);
    hourglass.attributes = FieldWriter().U8(1).U8(72).U64(10 * 60 * 1000).bytes;
    return {sword, helmet, bag, hourglass};
}

QList<QByteArray> Opening(const Position &centre, const Types &t)
{
    QList<QByteArray> out;
    for (const Item &item : Items(centre, t))
        out << FieldWriter().U8(0x70).Pos(item.at).U32(0xffffffffu).U16(item.type).Raw(item.attributes).bytes;
    return out;
}

} // namespace TooltipScene
