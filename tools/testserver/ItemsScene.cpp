/*
 * Keeps the item state of one player (equipment, bag, loot and what lies on the map) and turns
 * each world request into a change of that state plus the messages that tell it. Handle reads the
 * fields in wire order, makes them into a Place and passes it to Move, Take or UsePotion. Move
 * settles where a thing may go before it touches anything, then Take removes it from the source
 * and Put lays it at the target, both appending to the caller's out list. Other scenes reach the
 * bag through the TakeFromBag and GiveToBag family, which ends in the same Take and Put, so cells
 * and messages change together.
 */
#include "ItemsScene.h"

#include "FieldReader.h"
#include "HotkeyScene.h"
#include "TestServer.h"
#include "WorldScene.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::uint8_t kBagLocation = 1;
constexpr std::uint8_t kLootLocation = 7;
// Serves twice: as the equipment code that means a bag on the wire, and as the index in
// m_equipment of the first of the five bag entries, 12 to 16.
constexpr std::uint8_t kBagSlotCode = 12;
// The kinds of place a use-with request names.
constexpr std::uint32_t kUseOnTile = 1;
constexpr std::uint32_t kUseFromEquipment = 3;
constexpr std::uint32_t kUseFromContainer = 4;
constexpr std::uint32_t kUseFromDepot = 5;
constexpr std::uint32_t kUseItemType = 6;

void PutPosition(QByteArray &o, const Position &p)
{
    TestServer::PutU16(o, p.x);
    TestServer::PutU16(o, p.y);
    TestServer::PutU8(o, p.z);
}

// An attribute list of u32 values.
QByteArray Attributes(std::initializer_list<std::pair<std::uint8_t, std::uint32_t>> values)
{
    // One count byte, then five bytes for each pair: three pairs make 16 bytes. A list without
    // pairs is the single zero byte that Thing has as its default.
    QByteArray o;
    TestServer::PutU8(o, std::uint8_t(values.size()));
    for (const auto &v : values) {
        TestServer::PutU8(o, v.first);
        TestServer::PutU32(o, v.second);
    }
    return o;
}

} // namespace

// The corpse is placed one tile west of centre and the chair one tile east. A purse passed in is
// shared with its other holders, so they see the same balances; without one the scene makes its
// own from the default constants.
ItemsScene::ItemsScene(const Types &types, const Position &centre, std::shared_ptr<Purse> purse, std::uint16_t level)
    : m_types(types), m_corpseAt(std::uint16_t(centre.x - 1), centre.y, centre.z),
      m_chairAt(std::uint16_t(centre.x + 1), centre.y, centre.z),
      m_purse(purse ? std::move(purse) : std::make_shared<Purse>(Purse{kGold, kCrystals, kUnverifiedCrystals})),
      m_level(level)
{
    // A sword of rarity 3 upgraded twice, in good repair.
    Thing sword{types.sword, 1, Attributes({{39, 80}, {45, 3}, {54, 3}})};
    // Indices 0 to 11 are the equipment codes themselves. 9 and 11 must agree with Fits, which
    // lets a sword or a shield be put on there and nowhere else.
    m_equipment[9] = sword;
    m_equipment[11] = Thing{types.shield};
    m_equipment[kBagSlotCode] = Thing{types.bag};
    m_bag[0] = Thing{types.coins, 37};
    m_bag[1] = Thing{types.potion, 3};
    m_bag[2] = Thing{types.torch};
    m_bag[3] = Thing{types.rope};
    // Type 0 means the scene runs without a letter; the cell is then left as an empty Thing, as
    // are the cells after it.
    if (types.letter)
        m_bag[4] = Thing{types.letter};
    m_loot[0] = Thing{types.coins, 12};
    m_loot[1] = Thing{types.potion, 2};
    // The sword the loot line tells of: upgraded twice, rare, worn.
    m_loot[4] = Thing{types.sword, 1, Attributes({{39, 40}, {45, 3}, {54, 2}})};
    m_tiles[m_corpseAt].push_back(Thing{types.corpse});
    if (types.chair)
        m_tiles[m_chairAt].push_back(Thing{types.chair});
}

std::pair<std::uint16_t, std::uint8_t> ItemsScene::TakeFromBag(std::uint8_t slot, std::uint16_t type,
                                                                std::uint8_t count, QVector<QByteArray> &out)
{
    // Container checks the range, so a slot of 10 or more becomes Nowhere and ends in the {0, 0}
    // answer, as a letter does: it cannot be taken this way.
    const Place place = Container(kBagLocation, slot);
    const Thing *thing = place.where == Where::Bag ? Find(place, type) : nullptr;
    if (!thing || type == m_types.letter)
        return {0, 0};
    // With 3 potions in the cell, a count of 9 takes 3 and a count of 0 takes 1. A thing that does
    // not stack goes whole, as 1.
    const std::uint8_t taken = IsStackable(type) ? std::clamp<std::uint8_t>(count, 1, thing->count) : 1;
    Take(place, type, taken, out);
    return {type, taken};
}

bool ItemsScene::GiveToBag(std::uint8_t slot, std::uint16_t type, std::uint8_t count, QVector<QByteArray> &out)
{
    const Thing thing{type, count};
    // The slot is a wish: one out of range counts as 0, and Target may choose another cell. The
    // count is not split over cells, so it must fit one; GiveAmountToBag does the splitting.
    const Place target = Target(Place{Where::Bag, std::uint8_t(slot < m_bag.size() ? slot : 0), Position()}, thing);
    if (target.where != Where::Bag)
        return false;
    Put(target, thing, out);
    return true;
}

// The length depends on the type: an empty cell is two zero bytes and nothing more, 37 coins are
// type, count and attribute list (4 bytes), and the starting sword is 2 + 16 = 18 bytes. A reader
// must know which types stack to find the next record.
QByteArray ItemsScene::Record(const Thing &thing) const
{
    QByteArray o;
    TestServer::PutU16(o, thing.type);
    if (!thing)
        return o;
    if (IsStackable(thing.type))
        TestServer::PutU8(o, thing.count);
    if (thing.type == m_types.corpse)
        TestServer::PutU8(o, 0);  // its look byte
    return o + thing.attributes;
}

QByteArray ItemsScene::Lay(const Position &at, std::uint16_t type, std::uint8_t count, const QByteArray &attributes)
{
    const Thing thing{type, count, attributes};
    m_tiles[at].push_back(thing);
    QByteArray o;
    TestServer::PutU8(o, 0x70);
    PutPosition(o, at);
    TestServer::PutU32(o, 1);  // right above the ground
    return o + Record(thing);
}

QVector<QByteArray> ItemsScene::Enter() const
{
    // Owned items: the twelve equipment records, the five bags by index,
    // no owned counts.
    QByteArray owned;
    TestServer::PutU8(owned, 0x23);
    // Empty slots are written too, as type 0, because these twelve records carry no index and are
    // told apart by their order alone.
    for (int i = 0; i < kBagSlotCode; ++i)
        owned += Record(m_equipment[size_t(i)]);
    for (int bag = 0; bag < 5; ++bag) {
        TestServer::PutU8(owned, std::uint8_t(bag));
        owned += Record(m_equipment[size_t(kBagSlotCode + bag)]);
    }
    TestServer::PutU16(owned, 0);
    QByteArray mask;
    TestServer::PutU8(mask, 0x27);
    TestServer::PutU8(mask, 1 | 2);  // bag slots 1 and 2
    // The statistics the world scene sends, with money to show.
    return QVector<QByteArray>{owned, MoneyStatistics(), mask} + Placements();
}

QVector<QByteArray> ItemsScene::Placements() const
{
    QVector<QByteArray> out;
    // ChairInPlace also answers true when there is no chair type, so the type has to be tested as
    // well before the bottom thing of that tile may be left out.
    const bool chairDrawn = m_types.chair && ChairInPlace();
    for (const auto &tile : m_tiles) {
        for (std::size_t i = 0; i < tile.second.size(); ++i) {
            if (chairDrawn && i == 0 && tile.first == m_chairAt)
                continue;
            QByteArray m;
            TestServer::PutU8(m, 0x70);
            PutPosition(m, tile.first);
            // The index counts the chair even when its message is skipped: a thing lying on the
            // chair is element 1 and gets index 2.
            TestServer::PutU32(m, std::uint32_t(1 + i));  // the ground comes first
            out.push_back(m + Record(tile.second[i]));
        }
    }
    return out;
}

bool ItemsScene::ChairInPlace() const
{
    if (!m_types.chair)
        return true;
    // Only the bottom of the tile counts. Take leaves an empty vector behind when the last thing
    // goes, hence the test for empty before front(). A chair moved back onto the cleared tile is
    // in place again.
    const auto it = m_tiles.find(m_chairAt);
    return it != m_tiles.end() && !it->second.empty() && it->second.front().type == m_types.chair;
}

ItemsScene::Place ItemsScene::Container(std::uint32_t location, std::uint32_t slot)
{
    // The slot is compared at its full 32 bits before it is narrowed; 256 would otherwise become
    // cell 0. The loot's location is not accepted here, so a request cannot name the loot as a
    // container to move things into.
    if (location == kBagLocation && slot < kBagCells)
        return Place{Where::Bag, std::uint8_t(slot), Position()};
    return {};
}

ItemsScene::Place ItemsScene::Equipment(std::uint32_t code, std::uint32_t index)
{
    // The index matters only for bags: code 9 gives slot 9 whatever the index, while code 12 with
    // index 2 gives slot 14. Put turns the slot back into the same pair.
    if (code < kBagSlotCode)
        return Place{Where::Equipment, std::uint8_t(code), Position()};
    if (code == kBagSlotCode && index < 5)
        return Place{Where::Equipment, std::uint8_t(kBagSlotCode + index), Position()};
    return {};
}

// The pointer leads into the scene's own storage, so it must not be used for the old thing once
// Take or Put has run: the cell may be cleared, or the tile's vector may have shifted.
ItemsScene::Thing *ItemsScene::Find(const Place &place, std::uint16_t type)
{
    Thing *thing = nullptr;
    switch (place.where) {
    case Where::Bag: thing = &m_bag[place.slot]; break;
    // The loot slot is checked here because Handle builds that Place straight from a request byte;
    // bag and equipment slots were already checked by Container and Equipment.
    case Where::Loot: thing = place.slot < m_loot.size() ? &m_loot[place.slot] : nullptr; break;
    case Where::Equipment: thing = &m_equipment[place.slot]; break;
    case Where::Tile: {
        auto it = m_tiles.find(place.at);
        if (it == m_tiles.end())
            return nullptr;
        for (auto t = it->second.rbegin(); t != it->second.rend(); ++t)
            if (t->type == type)
                return &*t;
        return nullptr;
    }
    case Where::Nowhere: return nullptr;
    }
    return thing && thing->type == type ? thing : nullptr;
}

ItemsScene::Place ItemsScene::Target(const Place &place, const Thing &thing) const
{
    switch (place.where) {
    case Where::Bag: {
        const int cell = BagCell(m_bag, place.slot, thing);
        return cell < 0 ? Place{} : Place{Where::Bag, std::uint8_t(cell), Position()};
    }
    // A worn slot must be empty to be a target. Move handles putting a sword or shield over a worn
    // one itself, before it asks here.
    case Where::Equipment: return Fits(place.slot, thing) && !m_equipment[place.slot] ? place : Place{};
    case Where::Tile: return place;
    // Nothing can be laid into the loot; things only leave it.
    case Where::Loot:
    case Where::Nowhere: return {};
    }
    return {};
}

bool ItemsScene::Fits(std::uint8_t slot, const Thing &thing) const
{
    return (thing.type == m_types.sword && slot == 9) || (thing.type == m_types.shield && slot == 11) ||
           (thing.type == m_types.bag && slot >= kBagSlotCode);
}

// Tries the cell aimed at, then a stack with room, then an empty cell. Three potions dropped on
// the torch in cell 2 join the potions in cell 1 if the sum is within kMaxStack, otherwise they go
// to the first empty cell. The bag is a parameter so that BagTakes can ask about its copy.
int ItemsScene::BagCell(const std::array<Thing, kBagCells> &bag, std::uint8_t slot, const Thing &thing) const
{
    auto fits = [&](const Thing &there) {
        return !there || (there.type == thing.type && IsStackable(thing.type) && there.count + thing.count <= WorldScene::kMaxStack);
    };
    if (slot < bag.size() && fits(bag[slot]))
        return slot;
    for (std::size_t s = 0; s < bag.size(); ++s)
        if (bag[s] && fits(bag[s]))
            return int(s);
    for (std::size_t s = 0; s < bag.size(); ++s)
        if (!bag[s])
            return int(s);
    return -1;
}

std::uint32_t ItemsScene::BagCount(std::uint16_t type) const
{
    std::uint32_t n = 0;
    for (const Thing &thing : m_bag)
        n += thing.type == type ? thing.count : 0;
    return n;
}

bool ItemsScene::BagTakes(const std::vector<std::pair<std::uint16_t, std::uint32_t>> &things) const
{
    // Laid into a copy of the bag as GiveAmountToBag lays them.
    std::array<Thing, kBagCells> bag = m_bag;
    for (const auto &[type, amount] : things) {
        // A thing that does not stack needs a cell for each one, so an amount of 3 torches is laid
        // as three parts of 1.
        const std::uint32_t most = IsStackable(type) ? WorldScene::kMaxStack : 1;
        for (std::uint32_t left = amount; left > 0;) {
            const Thing part{type, std::uint8_t(std::min(left, most))};
            // Each part sees the cells filled by the parts before it, so two entries cannot both
            // count on the last free cell. Parts are not split further: of kMaxStack + 2 potions,
            // the full part needs an empty cell, and the last 2 may join a stack with room.
            const int cell = BagCell(bag, 0, part);
            if (cell < 0)
                return false;
            Thing &there = bag[size_t(cell)];
            if (there)
                there.count = std::uint8_t(there.count + part.count);
            else
                there = part;
            left -= part.count;
        }
    }
    return true;
}

bool ItemsScene::GiveAmountToBag(std::uint16_t type, std::uint32_t amount, QVector<QByteArray> &out)
{
    // The trial run makes this all or nothing. The loop below must cut the amount into the same
    // parts and aim at cell 0 as BagTakes does; that is why the result of GiveToBag needs no
    // check.
    if (!BagTakes({{type, amount}}))
        return false;
    const std::uint32_t most = IsStackable(type) ? WorldScene::kMaxStack : 1;
    for (std::uint32_t left = amount; left > 0;) {
        const std::uint8_t part = std::uint8_t(std::min(left, most));
        GiveToBag(0, type, part, out);
        left -= part;
    }
    return true;
}

bool ItemsScene::TakeAmountFromBag(std::uint16_t type, std::uint32_t amount, QVector<QByteArray> &out)
{
    // The total is checked before the first cell changes, so a refusal leaves the bag and out as
    // they were. An amount of 0 of another type succeeds without a message.
    if (type == m_types.letter || BagCount(type) < amount)
        return false;
    std::uint32_t left = amount;
    for (std::uint8_t slot = 0; slot < m_bag.size() && left > 0; ++slot) {
        if (m_bag[slot].type != type)
            continue;
        // Taking 5 potions from cells of 3 and 4 empties the first and leaves 2 in the second,
        // with a slot message and a new owned count for each cell.
        const std::uint8_t part = std::uint8_t(std::min<std::uint32_t>(left, m_bag[slot].count));
        Take(Place{Where::Bag, slot, Position()}, type, part, out);
        left -= part;
    }
    return true;
}

bool ItemsScene::Move(const Place &from, const Place &to, std::uint16_t type, std::uint32_t count,
                      QVector<QByteArray> &out)
{
    // The corpse stays where it lies; the bag stays worn, so its window
    // never loses its container, and is the only one worn.
    if (type == m_types.corpse
        || (type == m_types.bag && (from.where == Where::Equipment || to.where == Where::Equipment)))
        return false;
    const Thing *source = Find(from, type);
    if (!source)
        return false;
    // A copy, since Take clears or erases the thing source points to before Put lays it down.
    Thing moving = *source;
    // Of 37 coins, a request for 50 moves 37 and a request for 0 moves 1. For other types the
    // count asked for is ignored.
    if (IsStackable(type))
        moving.count = std::uint8_t(std::clamp<std::uint32_t>(count, 1, source->count));
    // A sword or shield put on from the bag over the one worn there: the
    // worn one takes the bag cell it came from. A bag never swaps with the
    // bag that holds it.
    if (from.where == Where::Bag && to.where == Where::Equipment && to.slot < kBagSlotCode && Fits(to.slot, moving)
        && m_equipment[to.slot]) {
        // The worn thing is copied before Put overwrites it. Swords and shields do not stack, so
        // Take has emptied the bag cell by the time the worn one is put there.
        const Thing worn = m_equipment[to.slot];
        Take(from, type, moving.count, out);
        Put(to, moving, out);
        Put(from, worn, out);
        return true;
    }
    // The target is found while the thing still lies at its source, so a refused move loses
    // nothing. It can turn out to be the source: 2 of the 3 potions in cell 1, dropped on the
    // torch, are led back to cell 1 and nothing happens.
    const Place target = Target(to, moving);
    if (target.where == Where::Nowhere ||
        (target.where == from.where && target.slot == from.slot && target.at == from.at))
        return false;
    Take(from, type, moving.count, out);
    Put(target, moving, out);
    return true;
}

// Callers must have found the type at this place and keep amount within its count; neither is
// checked again here.
void ItemsScene::Take(const Place &from, std::uint16_t type, std::uint8_t amount, QVector<QByteArray> &out)
{
    QByteArray m;
    if (from.where == Where::Tile) {
        std::vector<Thing> &things = m_tiles[from.at];
        // Searches from the top, as Find does, so both mean the same thing. The base of a reverse
        // iterator is one past its element, hence the step with next: in corpse, coins, coins the
        // upper coins are element 2, index 3 for the client.
        const auto it = std::find_if(things.rbegin(), things.rend(), [type](const Thing &t) { return t.type == type; });
        // The ground comes first on the client's tile: the things follow it.
        const auto position = std::next(it).base();
        const std::uint32_t index = std::uint32_t(1 + std::distance(things.begin(), position));
        Thing &thing = *position;
        thing.count = std::uint8_t(thing.count - amount);
        if (thing.count == 0) {
            TestServer::PutU8(m, 0x71);
            PutPosition(m, from.at);
            TestServer::PutU32(m, type);
            TestServer::PutU32(m, index);
            things.erase(position);
        } else {
            TestServer::PutU8(m, 0x72);
            PutPosition(m, from.at);
            TestServer::PutU32(m, type);
            TestServer::PutU32(m, index);
            m += Record(thing);
        }
        out.push_back(m);
        return;
    }
    Thing *thing = Find(from, type);
    thing->count = std::uint8_t(thing->count - amount);
    // A thing that does not stack leaves its cell whatever its count says. Resetting to Thing{}
    // drops the attributes too, so nothing of the old thing shows up in a later record.
    const bool emptied = thing->count == 0 || !IsStackable(type);
    if (emptied)
        *thing = Thing{};
    // Put receives the very cell it writes to; here it serves to send the cell's new state.
    Put(from, *thing, out);
    // Put was given the emptied cell, which names no type to tell.
    if (emptied)
        TellOwned(from, type, out);
}

void ItemsScene::TellOwned(const Place &place, std::uint16_t type, QVector<QByteArray> &out) const
{
    // A potion type of 0 means there is none, and the test keeps an emptied cell, also type 0,
    // from matching it.
    if (place.where == Where::Bag && type != 0 && type == m_types.potion)
        out.push_back(HotkeyScene::OwnedCount(type, BagCount(type)));
}

// Stores without asking whether the thing may go there: Move and GiveToBag settle that through
// Target or Fits first.
void ItemsScene::Put(const Place &to, const Thing &thing, QVector<QByteArray> &out)
{
    QByteArray m;
    switch (to.where) {
    case Where::Bag:
    case Where::Loot: {
        Thing &there = to.where == Where::Bag ? m_bag[to.slot] : m_loot[to.slot];
        // The address test is for Take, which passes the cell itself: with 2 potions left after
        // drinking one, adding the cell to itself would make 4. For a real merge BagCell has
        // already made sure that the sum fits.
        if (thing && there && there.type == thing.type && &there != &thing)
            there.count = std::uint8_t(there.count + thing.count);
        else
            there = thing;
        TestServer::PutU8(m, there ? 0x82 : 0x83);
        TestServer::PutU8(m, to.where == Where::Bag ? kBagLocation : kLootLocation);
        TestServer::PutU8(m, to.slot);
        if (there)
            m += Record(there);
        break;
    }
    case Where::Equipment: {
        m_equipment[to.slot] = thing;
        TestServer::PutU8(m, thing ? 0x73 : 0x74);
        // Slot 14 is told as code 12, index 2; slot 9 as code 9, index 0.
        TestServer::PutU8(m, std::min<std::uint8_t>(to.slot, kBagSlotCode));
        TestServer::PutU8(m, to.slot >= kBagSlotCode ? std::uint8_t(to.slot - kBagSlotCode) : 0);
        if (thing)
            m += Record(thing);
        break;
    }
    case Where::Tile: {
        std::vector<Thing> &things = m_tiles[to.at];
        TestServer::PutU8(m, 0x70);
        PutPosition(m, to.at);
        // Worked out before the push: with one thing on the tile the new one gets index 2. Things
        // on a tile do not merge, so coins dropped on coins stay a separate entry.
        TestServer::PutU32(m, std::uint32_t(1 + things.size()));
        m += Record(thing);
        things.push_back(thing);
        break;
    }
    case Where::Nowhere: return;
    }
    out.push_back(m);
    TellOwned(to, thing.type, out);
}

void ItemsScene::TakeLoot(std::uint8_t slot, QVector<QByteArray> &out)
{
    // Aims at bag cell 0 and leaves the real choice to BagCell. Loot that finds no room stays in
    // its slot, with no message.
    if (slot < m_loot.size() && m_loot[slot])
        Move(Place{Where::Loot, slot, Position()}, Place{Where::Bag, 0, Position()}, m_loot[slot].type,
             m_loot[slot].count, out);
}

QByteArray ItemsScene::ContainerContents(std::uint8_t location) const
{
    QByteArray m;
    TestServer::PutU8(m, 0x80);
    TestServer::PutU8(m, location);
    TestServer::PutU8(m, 1);
    // Generic because the bag and the loot are arrays of different sizes. Empty cells are written
    // as well, so a record's position is its slot.
    auto records = [&](const auto &cells) {
        TestServer::PutU8(m, std::uint8_t(cells.size()));
        for (const Thing &thing : cells)
            m += Record(thing);
    };
    if (location == kBagLocation)
        records(m_bag);
    else
        records(m_loot);
    return m;
}

QByteArray ItemsScene::OpenCorpse() const
{
    QByteArray m;
    TestServer::PutU8(m, 0x85);
    TestServer::PutU32(m, m_types.corpse);
    TestServer::PutU8(m, 1);
    TestServer::PutU8(m, std::uint8_t(m_loot.size()));
    // All 30 slots are sent, empty ones as type 0, which keeps each record at the slot number that
    // the loot requests use.
    for (const Thing &thing : m_loot)
        m += Record(thing);
    return m;
}

// Reads the fields of each known kind even when the place is of no use here, as with the depot,
// because a use-with request holds two places in a row and the second starts where the first ends.
ItemsScene::UsePlace ItemsScene::ReadUsePlace(FieldReader &r)
{
    UsePlace use;
    use.kind = r.Take(1);
    switch (use.kind) {
    case kUseOnTile: use.place = Tile(r.Pos()); break;
    case kUseFromEquipment: {
        // Two separate declarations, not two calls inside the argument list: C++ does not fix the
        // order in which arguments are evaluated, and the code byte must be read before the index.
        const std::uint32_t code = r.Take(1), index = r.Take(1);
        use.place = Equipment(code, index);
        break;
    }
    case kUseFromContainer: {
        const std::uint32_t location = r.Take(1), slot = r.Take(4);
        use.place = Container(location, slot);
        break;
    }
    case kUseFromDepot: r.Take(4); break;
    default: break;
    }
    return use;
}

void ItemsScene::UsePotion(const UsePlace &from, bool onPlayer, QVector<QByteArray> &out)
{
    const bool anyInBag = from.kind == kUseItemType;
    // Without a potion at the place named, the request gets no answer at all, not even the refusal
    // line. A refused potion is not used up.
    if (anyInBag ? BagCount(m_types.potion) == 0 : !Find(from.place, m_types.potion))
        return;
    if (!onPlayer) {
        out.push_back(WorldScene::ScreenLine(kOnlyOnYourself));
        return;
    }
    if (anyInBag)
        TakeAmountFromBag(m_types.potion, 1, out);
    else
        Take(from.place, m_types.potion, 1, out);
}

QVector<QByteArray> ItemsScene::Handle(const QByteArray &frame, const Position &player, std::uint32_t playerId)
{
    // The opcode is byte 12, so a shorter frame has none to read.
    if (frame.size() < 13)
        return {};
    const std::uint8_t opcode = std::uint8_t(frame[12]);
    FieldReader r(frame);
    QVector<QByteArray> out;
    // The cases below read all their fields first and the reader is asked once, here, so a request
    // it could not read in full moves nothing.
    auto move = [&](const Place &from, const Place &to, std::uint32_t type, std::uint32_t count) {
        if (r.ok())
            Move(from, to, std::uint16_t(type), count, out);
    };
    switch (opcode) {
    case 0x71: {  // map to map
        const std::uint32_t type = r.Take(4), count = r.Take(1);
        const Position from = r.Pos(), to = r.Pos();
        move(Tile(from), Tile(to), type, count);
        break;
    }
    case 0x72: {  // map to equipment
        const std::uint32_t type = r.Take(4), count = r.Take(1);
        const Position from = r.Pos();
        const std::uint32_t code = r.Take(1), index = r.Take(1);
        move(Tile(from), Equipment(code, index), type, count);
        break;
    }
    case 0x75: {  // map to container
        const std::uint32_t type = r.Take(4), count = r.Take(1);
        const Position from = r.Pos();
        const std::uint32_t location = r.Take(1), slot = r.Take(1);
        move(Tile(from), Container(location, slot), type, count);
        break;
    }
    // Both share one layout; the last two bytes are location and slot for a container, code and
    // index for equipment.
    case 0x7a:    // loot to container
    case 0x7b: {  // loot to equipment
        const std::uint32_t type = r.Take(4), count = r.Take(1), slot = r.Take(1), a = r.Take(1), b = r.Take(1);
        const Place from{Where::Loot, std::uint8_t(slot), Position()};
        move(from, opcode == 0x7a ? Container(a, b) : Equipment(a, b), type, count);
        break;
    }
    case 0x7c: {  // loot to map
        const std::uint32_t type = r.Take(4), count = r.Take(1), slot = r.Take(1);
        const Position to = r.Pos();
        move(Place{Where::Loot, std::uint8_t(slot), Position()}, Tile(to), type, count);
        break;
    }
    case 0x73:    // equipment to map
    case 0x76: {  // container to map
        const std::uint32_t type = r.Take(4), count = r.Take(1);
        const Position to = r.Pos();
        const std::uint32_t a = r.Take(1), b = r.Take(1);
        move(opcode == 0x73 ? Equipment(a, b) : Container(a, b), Tile(to), type, count);
        break;
    }
    // The first pair of bytes names the source and the second the destination; the opcode alone
    // tells how each pair is to be read.
    case 0x74:    // equipment to equipment
    case 0x77:    // container to container
    case 0x78:    // container to equipment
    case 0x79: {  // equipment to container
        const std::uint32_t type = r.Take(4), count = r.Take(1);
        const std::uint32_t a = r.Take(1), b = r.Take(1), c = r.Take(1), d = r.Take(1);
        const bool fromBag = opcode == 0x77 || opcode == 0x78, toBag = opcode == 0x77 || opcode == 0x79;
        move(fromBag ? Container(a, b) : Equipment(a, b), toBag ? Container(c, d) : Equipment(c, d), type, count);
        break;
    }
    case 0x94:  // take one
        TakeLoot(std::uint8_t(r.Take(1)), out);
        break;
    case 0x93:  // take all that fits
        // Slots are tried in order against the bag as the earlier ones left it. One that does not
        // fit is passed over, and a later one may still join a stack.
        for (std::uint8_t slot = 0; slot < m_loot.size(); ++slot)
            TakeLoot(slot, out);
        break;
    case 0x80: {
        const std::uint8_t location = std::uint8_t(r.Take(1));
        if (r.ok() && (location == kBagLocation || location == kLootLocation))
            out.push_back(ContainerContents(location));
        break;
    }
    case 0x81: {
        // Echoes the location back. The scene keeps no record of which windows are open, so
        // closing changes no state.
        QByteArray m;
        TestServer::PutU8(m, 0x81);
        TestServer::PutU8(m, std::uint8_t(r.Take(1)));
        if (r.ok())
            out.push_back(m);
        break;
    }
    case 0x90: {  // use on the map: the corpse's tile opens its loot
        const Position at = r.Pos();
        if (r.ok() && at == m_corpseAt)
            out.push_back(OpenCorpse());
        break;
    }
    case 0x95: {  // act on the own tile: the corpse next to it opens
        const Position at = r.Pos();
        // The corpse may be up to one tile away on either axis, diagonals included: with it at x
        // 99, the player may stand at x 98 to 100. The tile named must also be the one the player
        // stands on.
        if (r.ok() && at.z == m_corpseAt.z && std::abs(at.x - m_corpseAt.x) <= 1 &&
            std::abs(at.y - m_corpseAt.y) <= 1 && at == player)
            out.push_back(OpenCorpse());
        break;
    }
    case 0x96: {  // use an item of a container: a potion is drunk
        const std::uint32_t type = r.Take(4), location = r.Take(1), slot = r.Take(1);
        const Place place = Container(location, slot);
        if (r.ok() && type == m_types.potion && Find(place, m_types.potion))
            Take(place, m_types.potion, 1, out);
        break;
    }
    case 0x99:    // use an item type (a hotkey, the context menu) on oneself
    case 0x9b: {  // use a hotkey's item: the bag's first potion is drunk
        const std::uint32_t type = r.Take(4);
        // There is no target to check here, so it skips UsePotion. With no potion in the bag
        // nothing is taken and the answer stays empty.
        if (r.ok() && type == m_types.potion)
            TakeAmountFromBag(m_types.potion, 1, out);
        break;
    }
    case 0x9a: {  // use an item type on a creature (the attack target): a potion only on the player
        const std::uint32_t type = r.Take(4), creature = r.Take(4);
        if (r.ok() && type == m_types.potion)
            UsePotion(UsePlace{kUseItemType, Place{}}, creature == playerId, out);
        break;
    }
    case 0x98: {  // use an item with a place (the crosshair): a potion only on the player's tile
        const std::uint32_t type = r.Take(4);
        const UsePlace from = ReadUsePlace(r), to = ReadUsePlace(r);
        // The kind is tested first because other places carry a default position, which says
        // nothing about the map.
        if (r.ok() && type == m_types.potion)
            UsePotion(from, to.kind == kUseOnTile && to.place.at == player, out);
        break;
    }
    default:
        break;
    }
    return out;
}
