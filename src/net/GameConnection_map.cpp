// Map, tiles and items.
#include "net/GameConnection.h"

#include "base/Clock.h"
#include "core/GameScreenItem.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "core/PlayerTimerBar.h"
#include "core/TileItemHighLight.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "data/gemData.h"
#include "minimap/Minimap.h"
#include "minimap/MinimapManager.h"
#include "net/InvalidPacket.h"
#include "net/MapWindows.h"
#include "net/MinimapWindows.h"
#include "world/Creature.h"
#include "world/Direction.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

constexpr std::uint8_t kFullDescription = 0;
constexpr std::uint8_t kDerivedStep = 255;
constexpr int kGroundFloor = 7;
constexpr int kDeepestFloor = 14;
constexpr int kPreviewColumns = 31;
constexpr int kPreviewRows = 19;

// The floors a description covers around centre floor z, in wire order.
struct FloorList
{
    int first;
    int last;
    int step;

    template <typename F> void ForEach(F &&f) const
    {
        for (int z = first; step > 0 ? z <= last : z >= last; z += step)
            f(z);
    }
};

FloorList FloorsAround(int z)
{
    if (z <= kGroundFloor)
        return {kGroundFloor, 0, -1};
    return {std::max(z - 2, kGroundFloor), std::min(z + 2, kDeepestFloor), 1};
}

Position At(int x, int y, int z) { return Position(std::uint16_t(x), std::uint16_t(y), std::uint8_t(z)); }

// What follows an attribute's id.
enum class AttributeWire { Number, Text, Wide, Gem, Upgrade };

constexpr AttributeWire WireOf(std::uint8_t id)
{
    switch (id) {
    case 1: case 5: case 7: case 57: case 89:
        return AttributeWire::Text;
    case 6: case 71: case 72: case 73: case 99:
        return AttributeWire::Wide;
    case 61: case 62: case 63: case 64: case 65: case 66: case 67: case 68:
        return AttributeWire::Gem;
    case 101:
        return AttributeWire::Upgrade;
    default:
        return AttributeWire::Number;  // 4 bytes
    }
}

constexpr std::array<AttributeWire, 256> kAttributeWires = [] {
    std::array<AttributeWire, 256> wires{};
    for (int id = 0; id < 256; ++id)
        wires[size_t(id)] = WireOf(std::uint8_t(id));
    return wires;
}();

// Most attributes are a number; the others are read out of line.
template <typename Sink>
[[gnu::noinline]] void ReadOtherAttribute(BinaryData::Cursor &c, std::uint8_t id, Sink &item)
{
    switch (kAttributeWires[id]) {
    case AttributeWire::Number:
        break;
    case AttributeWire::Text:
        item.SetAttributeBytes(id, c.String());
        break;
    case AttributeWire::Wide: {
        const std::uint64_t value = c.U64();
        item.SetAttributeU64(id, value);
        if (id == 72) {
            // A time past the clock's range ends at its end rather than wrap
            // into the past.
            const std::uint64_t now = std::uint64_t(std::max<qint64>(Clock::NowMs(), 0));
            const std::uint64_t last = std::uint64_t(std::numeric_limits<qint64>::max());
            item.SetAttributeU64(105, value > last - now ? last : now + value);
        }
        break;
    }
    case AttributeWire::Gem: {
        gemData gem;
        gem.gemTypeId = c.U32();
        const std::uint8_t keys = c.U8();
        for (std::uint8_t k = 0; k < keys && c.CanRead(1); ++k) {
            const std::uint8_t key = c.U8();
            gem.attributes[key] = c.U32();
        }
        item.SetAttributeGem(id, gem);
        break;
    }
    case AttributeWire::Upgrade: {
        const std::uint32_t value = c.U32();
        const std::uint32_t ms = c.U32();
        item.SetAttributeU32(45, value);
        item.SetAttributeU64(101, std::uint64_t(Clock::NowMs()) + ms);
        break;
    }
    }
}

// A value cut short by the end of the message reads as 0. Sink: an Item,
// or an AttributeList kept for one later.
template <typename Sink> void ReadAttributeValues(BinaryData::Cursor &c, std::uint8_t n, Sink &item, bool signedZero)
{
    for (std::uint8_t i = 0; i < n; ++i) {
        // Past the end there is no attribute left to give a value of 0.
        if (!c.CanRead(1))
            return;
        const std::uint8_t id = c.U8();
        if (kAttributeWires[id] != AttributeWire::Number)
            ReadOtherAttribute(c, id, item);
        else if (id == 0 && !signedZero)
            item.SetAttributeU32(id, c.U32());
        else
            item.SetAttributeI32(id, std::int32_t(c.U32()));
    }
}

// The attributes of the items of one tile, read before the tile changes,
// into the entries of a list that is kept between tiles: an entry of the
// same kind as before takes the new value in place.
struct AttributeList
{
    std::vector<ItemAttribute> &list;
    size_t used;
    size_t made = list.size();

    void SetAttributeU32(std::uint8_t id, std::uint32_t v) { Add(id, v); }
    void SetAttributeU64(std::uint8_t id, std::uint64_t v) { Add(id, v); }
    void SetAttributeI32(std::uint8_t id, std::int32_t v) { Add(id, v); }
    void SetAttributeBytes(std::uint8_t id, QByteArray v) { Add(id, std::move(v)); }
    void SetAttributeGem(std::uint8_t id, const gemData &v) { Add(id, v); }

    template <typename T> void Add(std::uint8_t id, T &&value)
    {
        if (used == made) {
            list.emplace_back();
            ++made;
        }
        ItemAttribute &a = list[used++];
        a.id = id;
        a.value = std::forward<T>(value);
    }
};

// A refusal with the message's cursor where the reading stopped.
template <typename Error> [[noreturn, gnu::cold, gnu::noinline]] void Fail(BinaryData &m, std::uint32_t at,
                                                                          const Error &error)
{
    m.SetPosition(at);
    throw error;
}

// The record after its type id.
std::shared_ptr<Item> ReadItemBody(BinaryData &m, std::uint16_t id, bool signedZero)
{
    ItemType *found = ItemTypeDatabase::Instance().FindType(id);
    if (!found)
        throw InvalidItemIdPacket();
    ItemType &type = *found;
    BinaryData::Cursor c = m.ReadCursor();
    const std::uint16_t count = type.stackable ? c.U8() : 1;
    std::shared_ptr<Item> item = CreateItem(type, count);
    if (type.typeCode == 'T')
        item->SetLookByte(c.U8());
    ReadAttributeValues(c, c.U8(), *item, signedZero);
    m.SetPosition(c.Position());
    return item;
}

void ResetWalk(PlayerSession &session)
{
    session.queuedStep = 0;
    session.walking = 0;
}

// One block of the tile window on one floor; a description sends its tiles
// column by column.
struct TileBlock
{
    int firstColumn;
    int lastColumn;
    int firstRow;
    int lastRow;
};

TileBlock WindowAround(const Position &centre)
{
    const int firstColumn = int(centre.x) - GameMap::kWest;
    const int firstRow = int(centre.y) - GameMap::kNorth;
    return {firstColumn, firstColumn + GameMap::kColumns - 1, firstRow, firstRow + GameMap::kRows - 1};
}

} // namespace

// The map, the item types and the scratch lists are reached once for a run
// of tiles, and each tile's fields are read on the caller's cursor, in
// registers. The message is told where the reading stands when a tile is
// about to change, before any other reader and before a refusal.
class GameConnection::TileReader
{
public:
    // The tiles, all of floor z, go to minimap.
    TileReader(GameConnection &connection, BinaryData &message, Minimap &minimap, int z)
        : m_connection(connection),
          m_message(message),
          m_length(message.GetLength()),
          m_map(GameMap::Instance()),
          m_types(ItemTypeDatabase::Instance().GetTypes()),
          m_minimap(minimap),
          m_recorded(minimap.RecordsFloor(z))
    {
        if (connection.m_tileItems.size() < kMostItems)
            connection.m_tileItems.resize(kMostItems);
        m_records = connection.m_tileItems.data();
    }

    // The tile at p, in slot (-1 outside the window), read from c, which
    // stands where the message does. The records are all read before the
    // tile changes: a bad one leaves it as it was.
    [[gnu::always_inline]] void Read(BinaryData::Cursor &c, const Position &p, int slot)
    {
        if (c.CanRead(2) && c.Bytes()[0] == 1) {
            const std::uint8_t count = c.Bytes()[1];
            c.Skip(2);
            ReadItems(c, p, slot, count, false);
        } else {
            c = ReadFlagged(c, p, slot);
        }
    }

private:
    // A tile whose flag is not the plain 1: emptied (0), with a countdown
    // (2), or cut short.
    [[gnu::noinline]] BinaryData::Cursor ReadFlagged(BinaryData::Cursor c, const Position &p, int slot)
    {
        if (!c.CanRead(1))
            Fail(m_message, c.Position(), InvalidPacketCount());
        const std::uint8_t flag = c.U8();
        if (flag == 0) {
            m_message.SetPosition(c.Position());
            Clear(p, slot);
            return c;
        }
        if (flag == 2) {
            m_expiryDuration = c.U32();
            m_expiryEnd = std::uint64_t(Clock::NowMs()) + c.U32();
        }
        if (!c.CanRead(1))
            Fail(m_message, c.Position(), InvalidPacketCount());
        ReadItems(c, p, slot, c.U8(), flag == 2);
        return c;
    }

    // The tile's records after their count, its creature count, and then
    // the tile changed (with the countdown just read when `expiring`).
    [[gnu::always_inline]] void ReadItems(BinaryData::Cursor &c, const Position &p, int slot, std::uint8_t count,
                                          bool expiring)
    {
        // Every record takes two bytes at least.
        if (count > (m_length - c.Position()) / 2)
            Fail(m_message, c.Position(), InvalidPacketCount());
        bool listed = false;
        for (unsigned i = 0; i < count; ++i) {
            ItemRecord &r = m_records[i];
            std::uint8_t n;
            if (c.CanRead(kLongestHead)) {
                // All of the record's fields up to its attributes are there.
                const std::uint8_t *b = c.Bytes();
                ItemType *type = FindType(std::uint16_t(b[0] | b[1] << 8));
                if (!type) {
                    c.Skip(2);
                    Fail(m_message, c.Position(), InvalidItemIdPacket());
                }
                r.type = type;
                if (!type->stackable && type->typeCode != 'T') {
                    r.count = 1;
                    r.lookByte = 0;
                    n = b[2];
                    c.Skip(3);
                } else {
                    const unsigned counted = type->stackable, looked = type->typeCode == 'T';
                    r.count = counted ? b[2] : 1;
                    r.lookByte = looked ? b[2 + counted] : 0;
                    n = b[2 + counted + looked];
                    c.Skip(3 + counted + looked);
                }
            } else {
                ItemType *type = FindType(c.U16());
                if (!type)
                    Fail(m_message, c.Position(), InvalidItemIdPacket());
                r.type = type;
                r.count = type->stackable ? c.U8() : 1;
                r.lookByte = type->typeCode == 'T' ? c.U8() : 0;
                n = c.U8();
            }
            r.attributeCount = 0;
            r.attributes = nullptr;
            if (n) {
                if (n != 1 || !ReadNumber(c, r, listed ? m_attributesUsed : 0))
                    c = ReadAttributes(c, i, n, !listed);
                listed = true;
            }
        }
        std::uint32_t creatures = c.U8();
        if (creatures == 255)
            creatures = c.CanRead(2) ? c.U16() : 0;
        m_message.SetPosition(c.Position());

        if (Tile *tile = m_map.TileAt(slot, p, true)) {
            tile->ReplaceItems(m_records, count, &m_connection.m_spareItems);
            tile->ClearCreatures();
            if (expiring)
                tile->SetExpiry(m_expiryEnd, m_expiryDuration);
            if (m_recorded)
                m_minimap.UpdateFromTile(p, tile, false);
        }
        if (creatures) {
            ReadCreatures(creatures, p);
            c = m_message.ReadCursor();
        }
    }

    // A tile holds at most as many items as a count byte tells.
    static constexpr size_t kMostItems = 256;
    // Type id, count, look byte and attribute count.
    static constexpr std::uint32_t kLongestHead = 5;

    // Type 0 is no type here.
    ItemType *FindType(std::uint16_t id) const { return id - 1u < m_lastId ? m_types[id] : nullptr; }

    // An item's one attribute, when it is a number (most are) and the
    // scratch list's entry at `at` holds one: in place, no call.
    [[gnu::always_inline]] bool ReadNumber(BinaryData::Cursor &c, ItemRecord &r, size_t at)
    {
        std::vector<ItemAttribute> &list = m_connection.m_tileAttributes;
        if (!c.CanRead(5) || at >= list.size() || kAttributeWires[c.Bytes()[0]] != AttributeWire::Number)
            return false;
        ItemAttribute &a = list[at];
        auto *value = std::get_if<std::int32_t>(&a.value);
        if (!value)
            return false;
        a.id = c.Bytes()[0];
        *value = qFromLittleEndian<std::int32_t>(c.Bytes() + 1);
        c.Skip(5);
        r.attributeCount = 1;
        r.attributes = &a;
        m_attributesUsed = at + 1;
        return true;
    }

    void Clear(const Position &p, int slot);
    // Gives the cursor behind them.
    BinaryData::Cursor ReadAttributes(BinaryData::Cursor c, unsigned item, std::uint8_t n, bool first);
    void ReadCreatures(std::uint32_t n, const Position &p);

    GameConnection &m_connection;
    BinaryData &m_message;
    const std::uint32_t m_length;
    GameMap &m_map;
    const Span<ItemType *> m_types;
    const std::uint32_t m_lastId = m_types.empty() ? 0 : std::uint32_t(m_types.size() - 1);
    Minimap &m_minimap;
    const bool m_recorded;  // the minimap records tiles of the floor read
    ItemRecord *m_records;
    size_t m_attributesUsed = 0;  // entries of the scratch list the tile's records use
    std::uint64_t m_expiryEnd = 0;  // of a tile with a countdown
    std::uint32_t m_expiryDuration = 0;
};

[[gnu::noinline]] void GameConnection::TileReader::Clear(const Position &p, int slot)
{
    if (Tile *tile = m_map.TileAt(slot, p, true)) {
        tile->ClearItems(&m_connection.m_spareItems);
        tile->ClearCreatures();
    }
}

// The first item with attributes starts the tile's list afresh; the records
// point into it, and are pointed again when the list had to move.
[[gnu::noinline]] BinaryData::Cursor GameConnection::TileReader::ReadAttributes(BinaryData::Cursor c, unsigned item,
                                                                                std::uint8_t n, bool first)
{
    std::vector<ItemAttribute> &list = m_connection.m_tileAttributes;
    const size_t start = first ? 0 : m_attributesUsed, room = list.capacity();
    AttributeList attributes{list, start};
    ReadAttributeValues(c, n, attributes, true);
    m_attributesUsed = attributes.used;
    if (list.capacity() != room) {
        ItemAttribute *next = list.data();
        for (unsigned k = 0; k < item; ++k) {
            m_records[k].attributes = next;
            next += m_records[k].attributeCount;
        }
    }
    m_records[item].attributeCount = std::uint16_t(attributes.used - start);
    m_records[item].attributes = list.data() + start;
    return c;
}

[[gnu::noinline]] void GameConnection::TileReader::ReadCreatures(std::uint32_t n, const Position &p)
{
    // The smallest record: id, kind, empty name, direction, speed, level,
    // health, two flags, outfit and effect count.
    constexpr std::uint32_t kSmallestCreature = 18;
    if (std::uint64_t(n) * kSmallestCreature > m_message.GetRemaining())
        throw InvalidPacketCount();
    for (std::uint32_t i = 0; i < n; ++i)
        m_connection.ParseCreature(m_message, p);
}

namespace {

// The minimap is that of the area current when the block begins.
void ParseTileBlock(GameConnection &c, BinaryData &m, const TileBlock &b, int floor)
{
    const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(-1);
    const Minimap::TileRun run(minimap.get());
    const Position centre = GameMap::Instance().GetCentre();
    GameConnection::TileReader tiles(c, m, *minimap, floor);
    BinaryData::Cursor cursor = m.ReadCursor();
    for (int x = b.firstColumn; x <= b.lastColumn; ++x) {
        // A column that lies in the window takes its slots one after another;
        // one across the map's edge goes tile by tile.
        int slot = GameMap::SlotIndex(centre, At(x, b.firstRow, floor));
        const bool inWindow = slot >= 0
            && GameMap::SlotIndex(centre, At(x, b.lastRow, floor))
                == slot + (b.lastRow - b.firstRow) * GameMap::kSouthStep;
        Position p = At(x, b.firstRow, floor);
        if (!inWindow) {
            for (int row = b.lastRow - b.firstRow; row >= 0; --row, ++p.y)
                c.ParseTileDescription(m, p, GameMap::SlotIndex(centre, p), minimap.get());
            cursor = m.ReadCursor();
            continue;
        }
        for (int row = b.lastRow - b.firstRow; row >= 0; --row, ++p.y, slot += GameMap::kSouthStep)
            tiles.Read(cursor, p, slot);
    }
}

// The window follows its new centre: creatures out of its reach go, and so
// does a timer bar that has run out.
void MoveWindowTo(GameState &state, const Position &centre)
{
    GameMap::Instance().SetCentre(centre);
    state.RemoveCreaturesOutOfRange(centre);
    if (state.playerTimerBar && state.playerTimerBar->IsOver())
        state.playerTimerBar.reset();
}

// A derived description after a change of floor first brings, below
// ground, the floor that came into reach; crossing the ground floor makes
// it a full description. Gives the mode the rest of the message follows.
std::uint8_t ParseFloorComingIntoReach(GameConnection &c, BinaryData &m, std::uint8_t mode, const Position &centre,
                                       const Position &old)
{
    const int z = centre.z, z0 = old.z;
    if (mode != kDerivedStep || z == z0)
        return mode;
    if ((z <= kGroundFloor) != (z0 <= kGroundFloor))
        mode = kFullDescription;
    if (z > kGroundFloor) {
        if (z > z0 && z + 2 <= kDeepestFloor)
            ParseTileBlock(c, m, WindowAround(centre), z + 2);
        else if (z < z0 && z - 2 > kGroundFloor && z - 2 <= kDeepestFloor)
            ParseTileBlock(c, m, WindowAround(centre), z - 2);
    }
    return mode;
}

// A move too long for the edges to cover it: the whole window is described.
bool IsJump(const Position &centre, const Position &old)
{
    return std::abs(int(centre.x) - int(old.x)) > 7 || std::abs(int(centre.y) - int(old.y)) > 7;
}

// After a step only the rows and columns on the side it went to are new,
// on every floor of the description.
void ParseUncoveredEdges(GameConnection &c, BinaryData &m, const Position &centre, const Position &old)
{
    const TileBlock w = WindowAround(centre);
    const int dx = std::abs(int(centre.x) - int(old.x)), dy = std::abs(int(centre.y) - int(old.y));
    const FloorList floors = FloorsAround(centre.z);
    auto parse = [&](const TileBlock &b) { floors.ForEach([&](int f) { ParseTileBlock(c, m, b, f); }); };
    if (centre.y < old.y)
        parse({w.firstColumn, w.lastColumn, w.firstRow, w.firstRow + dy - 1});
    else if (centre.y > old.y)
        parse({w.firstColumn, w.lastColumn, w.lastRow + 1 - dy, w.lastRow});
    if (centre.x > old.x)
        parse({w.lastColumn + 1 - dx, w.lastColumn, w.firstRow, w.lastRow});
    else if (centre.x < old.x)
        parse({w.firstColumn, w.firstColumn + dx - 1, w.firstRow, w.lastRow});
}

// The big map follows once the description is applied (when it exists then).
void TellBigMapPlayerMoved()
{
    if (MinimapWindows *windows = MinimapWindows::Instance())
        windows->PostBigMapPlayerMoved();
}

void StopWalkAnimation()
{
    if (MapWindows *windows = MapWindows::Instance())
        windows->StopWalkAnimation();
}

void PlacePlayerAfterJump(const std::shared_ptr<Creature> &player, const Position &centre)
{
    if (player) {
        player->SetPosition(centre);
        player->Stand();
    }
    StopWalkAnimation();
    ResetWalk(PlayerSession::Instance());
}

// The player on the new centre: one step walks there (a step queued
// meanwhile still follows); a longer move or a change of floor stands it
// there facing the way it went; no move at all just stands it.
void MovePlayerAfterStep(const std::shared_ptr<Creature> &player, const Position &centre, const Position &old,
                         std::uint8_t direction)
{
    PlayerSession &session = PlayerSession::Instance();
    const int dx = std::abs(int(centre.x) - int(old.x)), dy = std::abs(int(centre.y) - int(old.y));
    player->SetPosition(centre);
    if (dx > 1 || dy > 1 || centre.z != old.z) {
        player->Stand();
        player->SetDirection(Direction::Facing(direction));
        if (const std::shared_ptr<Tile> tile = GameMap::Instance().GetTile(centre, true))
            tile->AddCreature(player);
        ResetWalk(session);
        StopWalkAnimation();
    } else if (dx == 1 || dy == 1) {
        player->SetAnimation('W', direction);
        if (MapWindows *windows = MapWindows::Instance())
            windows->StartWalkAnimation(direction, player->GetFrameDuration());
        session.walking = 0;
    } else {
        player->Stand();
        ResetWalk(session);
        StopWalkAnimation();
    }
}

} // namespace

std::shared_ptr<Item> GameConnection::ReadItem(BinaryData &message)
{
    if (!message.CanRead(2))
        return {};
    const std::uint16_t id = message.ReadU16();
    if (id == 0)
        return {};
    return ReadItemBody(message, id, false);
}

std::shared_ptr<Item> GameConnection::ReadMapItem(BinaryData &message)
{
    const std::uint16_t id = message.ReadU16();
    if (id == 0)
        throw InvalidItemIdPacket();
    return ReadItemBody(message, id, true);
}

void GameConnection::ParseTileDescription(BinaryData &m, const Position &p, Minimap *minimap)
{
    ParseTileDescription(m, p, GameMap::SlotIndex(GameMap::Instance().GetCentre(), p), minimap);
}

void GameConnection::ParseTileDescription(BinaryData &m, const Position &p, int slot, Minimap *minimap)
{
    std::shared_ptr<Minimap> current;
    if (!minimap) {
        current = MinimapManager::Instance().GetMinimap(-1);
        minimap = current.get();
    }
    BinaryData::Cursor c = m.ReadCursor();
    TileReader(*this, m, *minimap, p.z).Read(c, p, slot);
}

void GameConnection::ParseMapDescriptionMessage(const MessagePtr &message)
{
    BinaryData &m = *message;
    if (m.GetLength() > m.GetCapacity() || m.GetPosition() > m.GetLength() || !m.CanRead(4)) {
        m.SetPosition(m.GetLength());
        return;
    }
    const std::uint32_t n = m.ReadU32();
    if (n == 0) {
        ParseMapDescription(message);
        TellBigMapPlayerMoved();
        return;
    }
    if (n > m.GetRemaining()) {
        m.SetPosition(m.GetLength());
        return;
    }
    // The block is inflated in a message kept for the purpose, not in a new
    // one for every description.
    if (!m_inflated)
        m_inflated = std::make_shared<BinaryData>();
    BinaryData &inflated = *m_inflated;
    if (!inflated.SetBytes(m.GetData() + m.GetPosition(), inflated.GetHeaderSize(), n) || !inflated.Decompress()) {
        m.SetPosition(m.GetLength());
        return;
    }
    const std::uint32_t behind = m.GetPosition() + n;
    ParseMapDescription(m_inflated);
    m.SetPosition(behind);
    TellBigMapPlayerMoved();
}

void GameConnection::ParseMapDescription(const MessagePtr &message)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    BinaryData &m = *message;
    std::uint8_t mode = m.ReadU8();
    const bool areaSent = mode == kFullDescription;
    const std::uint32_t areaId = areaSent ? m.ReadU32() : 0;
    const Position centre = m.ReadPosition();

    const Position old = GameMap::Instance().GetCentre();
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    MoveWindowTo(*state, centre);
    mode = ParseFloorComingIntoReach(*this, m, mode, centre, old);

    if (IsJump(centre, old) || mode == kFullDescription) {
        // Only a description that names its area changes it; a derived one
        // (a floor change or a long jump) stays in the current area.
        if (areaSent)
            GameMap::Instance().SetAreaId(int(areaId));
        FloorsAround(centre.z).ForEach([&](int f) { ParseTileBlock(*this, m, WindowAround(centre), f); });
        PlacePlayerAfterJump(player, centre);
        MinimapManager::Instance().SetViewPosition(centre);
        RequestBattleListUpdate(true);
        return;
    }

    if (mode == kDerivedStep)
        mode = Direction::Toward(int(centre.x) - int(old.x), int(centre.y) - int(old.y));
    ParseUncoveredEdges(*this, m, centre, old);
    // The view stays on the tile the step began on until the step is drawn.
    StopWalkAnimation();
    if (!player)
        return;
    MovePlayerAfterStep(player, centre, old, mode);
    MinimapManager::Instance().SetViewPosition(centre);
    RequestBattleListUpdate(true);
}

void GameConnection::ParseTileAddItem(const MessagePtr &message)
{
    BinaryData &m = *message;
    const Position p = m.ReadPosition();
    const std::int32_t index = std::int32_t(m.ReadU32());
    const std::shared_ptr<Item> item = ReadMapItem(m);
    const std::shared_ptr<Tile> tile = GameMap::Instance().GetTile(p, true);
    if (tile && item)
        tile->AddItem(item, index);
}

void GameConnection::ParseTileRemoveItem(const MessagePtr &message)
{
    BinaryData &m = *message;
    const Position p = m.ReadPosition();
    const std::uint32_t type = m.ReadU32();
    const std::int32_t index = std::int32_t(m.ReadU32());
    if (!ItemTypeDatabase::Instance().FindType(type))
        return;
    if (const std::shared_ptr<Tile> tile = GameMap::Instance().GetTile(p, false))
        tile->RemoveItem(type, index);
}

void GameConnection::ParseTileUpdateItem(const MessagePtr &message)
{
    BinaryData &m = *message;
    const Position p = m.ReadPosition();
    const std::uint32_t oldType = m.ReadU32();
    const std::int32_t index = std::int32_t(m.ReadU32());
    const std::shared_ptr<Item> item = ReadMapItem(m);
    if (const std::shared_ptr<Tile> tile = GameMap::Instance().GetTile(p, true)) {
        tile->RemoveItem(oldType, index);
        if (item)
            tile->AddItem(item, index);
    }
}

void GameConnection::ParseTileCountdown(const MessagePtr &message)
{
    BinaryData &m = *message;
    const Position p = m.ReadPosition();
    const std::uint32_t duration = m.ReadU32();
    const std::uint32_t remaining = m.ReadU32();
    if (const std::shared_ptr<Tile> tile = GameMap::Instance().GetTile(p, false))
        tile->SetExpiry(std::uint64_t(Clock::NowMs()) + remaining, duration);
}

void GameConnection::ParseTileItemHighlight(const MessagePtr &message)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    BinaryData &m = *message;
    const Position p = m.ReadPosition();
    TileItemHighLight record;
    record.areaId = m.ReadU32();
    record.itemTypeId = m.ReadU32();
    const bool on = m.ReadU8() != 0;
    if (on) {
        state->tileHighlights.insert(p, std::make_shared<TileItemHighLight>(record));
        return;
    }
    const auto it = state->tileHighlights.find(p);
    if (it != state->tileHighlights.end() && it.value() && *it.value() == record)
        state->tileHighlights.erase(it);
}

void GameConnection::ParseTileGroupItems(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint8_t origin = m.ReadU8();
    // The entries are read even without a game state, so the next message
    // of the frame starts at its own first byte.
    GameState *state = GameState::Current();
    const std::uint8_t n = m.ReadU8();
    const bool visible = state && state->IsEffectVisible(origin);
    GameMap &map = GameMap::Instance();
    for (std::uint8_t i = 0; i < n; ++i) {
        const std::uint16_t type = m.ReadU16();
        const Position p = m.ReadPosition();
        if (!visible)
            continue;
        if (const std::shared_ptr<Tile> tile = map.GetTile(p, false))
            tile->AddGroupItem(type, origin);
    }
}

void GameConnection::ParseScreenItem(const MessagePtr &message)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    BinaryData &m = *message;
    const std::int64_t now = Clock::NowMs();
    // The view retires the notices it shows; one that is not painted (when
    // minimised) keeps no backlog either.
    auto &notices = state->screenItems;
    notices.erase(std::remove_if(notices.begin(), notices.end(),
                                 [now](const std::shared_ptr<GameScreenItem> &notice) {
                                     return !notice || notice->IsExpired(now);
                                 }),
                  notices.end());
    const std::uint8_t n = m.ReadU8();
    for (std::uint8_t i = 0; i < n; ++i) {
        const std::uint32_t type = m.ReadU32();
        const std::uint32_t count = m.ReadU32();
        notices.push_back(std::make_shared<GameScreenItem>(CreateItem(type, 1), count,
                                                           std::uint64_t(now + GameScreenItem::kShowMs)));
    }
}

void GameConnection::ParseAreaPreview(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(1);
    const Position p = m.ReadPosition();
    // Cells cut off by the message's end would read as empty and wipe what
    // the explored map knows there: the whole preview must be present.
    BinaryData::Cursor check = m.ReadCursor();
    for (int cell = 0; cell < kPreviewColumns * kPreviewRows; ++cell) {
        if (!check.CanRead(1))
            throw InvalidPacketCount();
        const std::uint32_t bytes = 4u * check.U8();
        if (!check.CanRead(bytes))
            throw InvalidPacketCount();
        check.Skip(bytes);
    }
    for (int i = 0; i < kPreviewColumns; ++i) {
        for (int j = 0; j < kPreviewRows; ++j) {
            const Position at = At(int(p.x) - 16 + i, int(p.y) - 10 + j, p.z);
            // A stand-alone tile: the visible map never sees it.
            const auto tile = std::make_shared<Tile>(at);
            const std::uint8_t k = m.ReadU8();
            for (std::uint8_t n = 0; n < k; ++n)
                tile->AddItem(CreateItem(m.ReadU32(), 1), -1);
            if (minimap)
                minimap->UpdateFromTile(at, tile.get(), true);
        }
    }
    if (MapWindows *windows = MapWindows::Instance())
        windows->RefreshHousePreviews();
}

void GameConnection::RouteMapMessages(MessageRoutes &routes)
{
    routes.Parse<&GameConnection::ParseTileCountdown>(0x2c, "tile countdown");
    routes.Parse<&GameConnection::ParseTileItemHighlight>(0x2d, "ParseTileItemHighlight");
    routes.Parse<&GameConnection::ParseMapDescriptionMessage>(0x30, "ParseMapDescription");
    routes.Parse<&GameConnection::ParseTileAddItem>(0x70, "ParseTileAddItem");
    routes.Parse<&GameConnection::ParseTileRemoveItem>(0x71, "remove a tile item");
    routes.Parse<&GameConnection::ParseTileUpdateItem>(0x72, "ParseTileUpdateItem");
    routes.Parse<&GameConnection::ParseTileGroupItems>(0x90, "ParseTileGroupItems");
    routes.Parse<&GameConnection::ParseScreenItem>(0x93, "ParseScreenItem");
    routes.Parse<&GameConnection::ParseAreaPreview>(0x96, "ParseAreaPreview");
}
