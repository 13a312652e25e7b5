/*
 * Plays a clerk who keeps houses: the constructor lays out the houses around the player's place,
 * and Answer turns each request into the messages to send back. Talking to the clerk sets
 * m_talking, which numbered answers need; buying, maps, names, upgrades and door requests work
 * without it. Answers and several direct requests meet in ToTalk, which picks the message for a
 * number from the current state. Purchases, saved names and upgrades change that state, so later
 * messages show them. The static builders only write fields in wire order.
 */
#include "HouseScene.h"

#include "FieldReader.h"
#include "FieldWriter.h"

namespace {

constexpr std::uint8_t kTalk = 0xe0;
constexpr std::uint8_t kAnswer = 0xe2;
constexpr std::uint8_t kSubOwner = 2;
constexpr std::uint8_t kGuest = 3;

// The sum is made in int and cut back to 16 bits; the floor stays that of p.
Position At(const Position &p, int dx, int dy)
{
    return Position(std::uint16_t(int(p.x) + dx), std::uint16_t(int(p.y) + dy), p.z);
}

// The w x h cells whose top-left cell is corner.
QList<Position> Rectangle(const Position &corner, int w, int h)
{
    QList<Position> cells;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            cells << At(corner, x, y);
    return cells;
}

// Holds a house's fields without its cells; HouseList puts those behind it. OwnHouse orders its
// fields differently and so can't share this.
void PutHouse(FieldWriter &o, const HouseScene::House &h)
{
    o.U32(h.id).U32(h.nameText).U8(h.number).Pos(h.mark).Pos(h.centre).U32(h.town).U16(h.size).U8(h.floors);
    o.U32(h.value).U32(h.rent).U32(h.owners).Str(h.owner);
}

void PutTiles(FieldWriter &o, const QList<Position> &tiles)
{
    o.U16(std::uint16_t(tiles.size()));
    for (const Position &p : tiles)
        o.Pos(p);
}

} // namespace

// Here player is a place, while m_player holds the name. The clerk stands two cells west and two
// south of that place, the door one cell west.
HouseScene::HouseScene(const Types &types, const Position &player, const QByteArray &playerName,
                       std::shared_ptr<Purse> purse, std::uint16_t playerLevel)
    : m_types(types), m_player(playerName), m_purse(std::move(purse)), m_playerLevel(playerLevel),
      m_at(At(player, -2, 2)), m_door(At(player, -1, 0))
{
    const std::uint32_t text = types.nameText;
    // Each house a rectangle of its own size (columns x rows) around its centre.
    const auto house = [&](std::uint32_t id, std::uint32_t nameText, std::uint8_t number, int dx, int dy,
                           int columns, int rows, std::uint32_t town, std::uint32_t value, std::uint32_t owners,
                           const QByteArray &owner) {
        House h;
        h.id = id;
        h.nameText = nameText;
        h.number = number;
        h.centre = At(player, dx, dy);
        h.mark = At(h.centre, 0, 2);
        // Integer division cuts toward zero, so 5 x 4 cells start at (-2, -1) from the centre and
        // span columns -2 to 2 and rows -1 to 2; the centre is always one of the cells. Size
        // follows from the cells, here 20.
        h.tiles = Rectangle(At(h.centre, -columns / 2, -rows / 4), columns, rows);
        h.town = town;
        h.size = std::uint16_t(h.tiles.size());
        h.floors = std::uint8_t(1 + id % 2);
        h.value = value;
        h.rent = value / 10;
        h.owners = owners;
        h.owner = owner;
        return h;
    };
    // The list covers the cases buying must tell apart: 11 and 14 have no owner, 12 belongs to
    // Brenna, and 13 has an owner name of blanks only, which counts as free.
    m_houses = {house(11, text, 1, 6, -4, 5, 4, 2, 1500, 0, QByteArray()),
                house(12, text + 1, 7, -8, 5, 7, 5, 9, 9000, 1, QByteArrayLiteral("Brenna")),
                house(13, text + 2, 2, 10, 6, 3, 3, 2, 600, 0, QByteArrayLiteral("   ")),
                house(14, text, 3, -12, -6, 8, 6, 19, 7000000, 0, QByteArray())};
    // Kept apart from m_houses, so it is neither listed nor for sale; only the own-house message
    // and the map request reach it.
    m_own.house = house(21, text + 2, 5, 4, 8, 5, 4, 2, 800, 1, m_player);
    m_own.access = 1;
    // Two days, 3 hours, 4 minutes and 5 seconds are 183845 s, stored as 183845000 ms.
    m_own.msUntilRent = std::uint64_t(2 * 86400 + 3 * 3600 + 4 * 60 + 5) * 1000;
    m_own.items = 1234;
    m_own.itemLimit = 5000;
    m_own.points = 12500;
    // Role 4 is neither a sub-owner nor a guest, so the list also holds a name outside both
    // groups.
    m_own.names = {{"Corin", kSubOwner}, {"Dara", kGuest}, {"Eli", kGuest}, {"Fenn", 4}};
}

QList<QByteArray> HouseScene::Enter() const
{
    if (!m_types.look)
        return {};
    // A creature description of kind 'N': place, id, name, direction south,
    // speed, level, health, passable, blinking, outfit, no effects.
    FieldWriter clerk;
    clerk.U8(0x44).Pos(m_at).U32(kClerkId).U8('N').Str("Hestia").U8(3).U16(220).U16(1).U8(100).U8(0).U8(0);
    clerk.U16(m_types.look).U8(0);
    return {clerk.bytes};
}

QByteArray HouseScene::Conversation() const
{
    FieldWriter o;
    o.U8(0xe1).U32(kClerkId).Str("Welcome! I keep the town's houses. What can I do for you?");
    // The order must stay in step with the cases of ToTalk, which count from 1: the first text
    // asks for the house list, the seventh says goodbye.
    const char *const answers[] = {"Show me the houses.",         "Show me my house.",
                                   "I want to enter a house.",    "Show me the transfer.",
                                   "I want to upgrade my house.", "Who may open my door?",
                                   "Goodbye."};
    o.U8(std::uint8_t(std::size(answers)));
    for (const char *a : answers)
        o.Str(a);
    return o.bytes;
}

// Sets handled to true first, and each case that isn't the clerk's clears it. An empty list with
// handled true means the request was taken but gets no reply, as for a malformed purchase.
QList<QByteArray> HouseScene::Answer(std::uint8_t opcode, const QByteArray &frame, bool &handled)
{
    handled = true;
    FieldReader r(frame);
    switch (opcode) {
    case kTalk: {
        const std::uint32_t id = r.Take(4);
        // Talking to another creature, or a request cut short, also ends a conversation under way,
        // and handled then goes false along with it.
        m_talking = r.ok() && id == kClerkId;
        handled = m_talking;
        return m_talking ? QList<QByteArray>{Conversation()} : QList<QByteArray>{};
    }
    case kAnswer: {
        handled = m_talking;
        const std::uint32_t answer = r.Take(4);
        if (!m_talking || !r.ok())
            return {};
        return {ToTalk(answer)};
    }
    case 0xb4: {  // buy
        const std::uint32_t id = r.Take(4);
        for (House &h : m_houses) {
            // A failed read skips every house, so nothing is bought. A house is free only with no
            // owners and a name that is empty once trimmed; after a purchase the same id no longer
            // matches.
            if (!r.ok() || h.id != id || h.owners != 0 || !h.owner.trimmed().isEmpty())
                continue;
            // Checked before the house changes hands, so a refusal leaves both house and purse as
            // they were. Gold equal to the price is enough.
            if (m_purse && m_purse->gold < h.value)
                return {};
            h.owners = 1;
            h.owner = m_player;
            FieldWriter bought;
            bought.U8(0x11).U8(1).U8(4).U32(kBoughtText).U8(0).U8(0);
            if (!m_purse)
                return {bought.bytes, HouseList(m_houses)};
            // The price comes off before the statistics are built, so they tell the gold left:
            // 2000 less 1500 for house 11 gives 500.
            m_purse->gold -= h.value;
            return {bought.bytes, HouseList(m_houses), WorldScene::PlayerStats(m_playerLevel, *m_purse)};
        }
        return {};
    }
    case 0xb5: {  // the map around a house
        const std::uint32_t id = r.Take(4);
        if (r.ok() && id == m_own.house.id)
            return {Area(m_own.house)};
        for (const House &h : m_houses)
            if (r.ok() && h.id == id)
                return {Area(h)};
        return {};
    }
    case 0xb6: {  // the own house's names
        const std::uint32_t n = r.Take(4);
        QList<QPair<QByteArray, std::uint8_t>> names;
        // The count comes from the request, so the loop also stops at the first failed read and
        // after 1000 names.
        for (std::uint32_t i = 0; i < n && r.ok() && i < 1000; ++i) {
            const QByteArray name = r.String();
            const std::uint8_t role = std::uint8_t(r.Take(1));
            names.append({name, role});
        }
        // Names are gathered aside and replace the old ones only when all reads succeeded; a list
        // cut short changes nothing and gets no reply. A count of zero empties the list.
        if (!r.ok())
            return {};
        m_own.names = names;
        return {OwnHouse(m_own)};
    }
    case 0xcc: {  // upgrade
        const std::uint8_t category = std::uint8_t(r.Take(1));
        // The level starts at 2 and stops at 5, the same maximum ToTalk reports, so the two must
        // change together. Other categories leave it alone, but the state is told either way.
        if (r.ok() && category == 1 && m_level < 5)
            ++m_level;
        return {ToTalk(5)};
    }
    case 0xdb: {  // who may open a door
        const Position p = r.Pos();
        if (r.ok() && p == m_door)
            return {ToTalk(6)};
        return {};
    }
    case 0xbd:  // a transfer, an entry, door access: only recorded
    case 0xbe:
    case 0xcb:
        return {};
    default:
        handled = false;
        return {};
    }
}

// Not a pure lookup: 4 advances the transfer counter and 7 ends the conversation, after which
// numbered answers are no longer handled.
QByteArray HouseScene::ToTalk(std::uint32_t answer)
{
    switch (answer) {
    case 1:
        return HouseList(m_houses);
    case 2:
        return OwnHouse(m_own);
    case 3:
        // The text and the number 5 repeat those given to m_own.house in the constructor, here and
        // in the transfer below, and must follow it.
        return EnterList(m_types.nameText + 2, 5, m_player, m_own.house.id,
                         {{31, 300, "Brenna's Hall", true}, {32, 5, "Old Mill", false}, {33, 40, "<b>Corin</b>", true}});
    case 4: {
        // Editable, then fixed, then accepted, and so on.
        const int variant = m_transfers++ % 3;
        return Transfer(m_types.nameText + 2, 5, variant == 0, m_player, variant == 0 ? "" : "Brenna",
                        variant == 0 ? 0 : 25000, variant == 2);
    }
    case 5:
        return Upgrade(m_level, 5, {{m_types.needed[0], 5}, {m_types.needed[1], 1500}});
    case 6:
        return DoorAccess({{"Corin", true}, {"Dara", false}, {"eli", true}});
    case 7: {
        m_talking = false;
        FieldWriter bye;
        bye.U8(0xe0);
        return bye.bytes;
    }
    default:
        return {};
    }
}

QByteArray HouseScene::Area(const House &house) const
{
    const Types t = m_types;
    const QList<Position> &tiles = house.tiles;
    const Position centre = house.centre;
    return AreaAround(centre, [&](int x, int y) {
        // The cast to 16 bits matches the one in At, so a cell compares equal to the stored one.
        const bool in = tiles.contains(Position(std::uint16_t(x), std::uint16_t(y), centre.z));
        QList<std::uint32_t> cell{in && t.floor ? t.floor : t.ground};
        if (in && x == centre.x && y == centre.y && t.banner)
            cell << t.banner;
        // Trees stand 7 columns apart, shifted by 2 on each next row, so types two cells wide
        // don't overlap: (100, 97) gives 294, a multiple of 7, and so gets one, as does (107, 97).
        if (!in && t.tree && (x + 2 * y) % 7 == 0)
            cell << t.tree;
        return cell;
    });
}

QByteArray HouseScene::HouseList(const QList<House> &houses, std::uint8_t flag, std::uint32_t houseId)
{
    FieldWriter o;
    o.U8(0xd4).U8(flag);
    // The house id is on the wire only when flag isn't zero, so a reader must look at the flag
    // before the count.
    if (flag)
        o.U32(houseId);
    o.U16(std::uint16_t(houses.size()));
    for (const House &h : houses) {
        PutHouse(o, h);
        PutTiles(o, h.tiles);
    }
    return o.bytes;
}

QByteArray HouseScene::OwnHouse(const Own &own)
{
    const House &h = own.house;
    FieldWriter o;
    o.U8(0xd5).U32(h.id).U8(own.access).U32(h.nameText).U8(h.number).Str(h.owner).Pos(h.mark).Pos(h.centre);
    o.U32(h.town).U32(h.rent).U16(h.size).U8(h.floors).U64(own.msUntilRent).U32(own.items).U32(own.itemLimit);
    o.U32(0).U32(own.points).U32(std::uint32_t(own.names.size()));
    // The role goes ahead of the name here, while the request that saves names has the name first.
    for (const auto &name : own.names)
        o.U8(name.second).Str(name.first);
    PutTiles(o, h.tiles);
    return o.bytes;
}

QByteArray HouseScene::EnterList(std::uint32_t nameText, std::uint8_t number, const QByteArray &owner,
                                 std::uint32_t ownHouse, const QList<EnterEntry> &entries)
{
    FieldWriter o;
    o.U8(0xda).U32(7).U32(nameText).U8(number).U32(0).Str(owner).U32(ownHouse).U32(std::uint32_t(entries.size()));
    for (const EnterEntry &e : entries)
        o.U32(e.id).U32(e.points).U32(0).Str(e.name).U8(e.open ? 1 : 0);
    return o.bytes;
}

QByteArray HouseScene::DoorAccess(const QList<QPair<QByteArray, bool>> &names)
{
    FieldWriter o;
    o.U8(0xdb).U16(std::uint16_t(names.size()));
    for (const auto &name : names)
        o.Str(name.first).U8(name.second ? 1 : 0);
    return o.bytes;
}

QByteArray HouseScene::Transfer(std::uint32_t nameText, std::uint8_t number, bool editable, const QByteArray &owner,
                                const QByteArray &receiver, std::uint32_t gold, bool accepted)
{
    FieldWriter o;
    o.U8(0xd9).U32(0).U32(nameText).U8(number).U32(0).U8(editable ? 1 : 0).Str(owner).Str(receiver).U32(gold);
    o.U8(accepted ? 1 : 0);
    return o.bytes;
}

QByteArray HouseScene::Upgrade(std::uint8_t level, std::uint8_t maximum,
                               const QList<QPair<std::uint32_t, std::uint32_t>> &needed)
{
    FieldWriter o;
    o.U8(0xdc).U8(level).U8(maximum).U8(std::uint8_t(needed.size()));
    for (const auto &n : needed)
        o.U32(n.first).U32(n.second);
    return o.bytes;
}

QByteArray HouseScene::AreaStart(const Position &centre)
{
    FieldWriter o;
    o.U8(0x96).Pos(centre);
    return o.bytes;
}

// Appends to the message AreaStart began. The count is one byte, so a cell can hold up to 255
// types, and each type takes four bytes.
void HouseScene::AreaCell(QByteArray &m, const QList<std::uint32_t> &types)
{
    FieldWriter o;
    o.U8(std::uint8_t(types.size()));
    for (const std::uint32_t t : types)
        o.U32(t);
    m += o.bytes;
}
