// Houses: the house list, the own house, the enter list, door access, a
// transfer and the upgrade state, and the requests those windows send.
#include "net/GameConnection.h"

#include "base/Clock.h"
#include "base/GameTexts.h"
#include "core/GameState.h"
#include "net/HouseWindows.h"

namespace {

// Turns house messages into plain records for the windows, and window choices into requests. A
// message is decoded in full into local values before a window is asked for, so a count that is
// refused opens nothing. Counted lists go one way: a count read that can throw, RequireRecords
// with the smallest record size, then the loop. The windows object may be absent, and then the
// decoded values are simply dropped. Requests start with their opcode byte, and their fields
// follow in a fixed order.
constexpr std::uint8_t kHouseAction = 0xb4;
constexpr std::uint8_t kHouseShowMap = 0xb5;
constexpr std::uint8_t kHouseSave = 0xb6;
constexpr std::uint8_t kHouseTransfer = 0xbd;
constexpr std::uint8_t kHouseEnter = 0xbe;
constexpr std::uint8_t kHouseDoorSave = 0xcb;
constexpr std::uint8_t kHouseUpgrade = 0xcc;
constexpr std::uint8_t kHouseDoorManage = 0xdb;

// Smallest wire size of each counted record.
constexpr std::uint64_t kHouseRecordBytes = 42;
// Two bytes each for x and y and one for the floor.
constexpr std::uint64_t kTileBytes = 5;
// An empty string still takes its two length bytes, and one byte goes with it: a role or a flag.
constexpr std::uint64_t kNameBytes = 3;
// Three 4-byte numbers, an empty name (2) and the open flag (1): 12 + 2 + 1 = 15.
constexpr std::uint64_t kEnterEntryBytes = 15;
constexpr std::uint64_t kUpgradePairBytes = 8;

QString Utf8(const QByteArray &bytes) { return QString::fromUtf8(bytes); }

// The result is a set, so a tile sent twice is held once and the wire order is lost; its size can
// be below the count sent.
QSet<Position> ReadTiles(BinaryData &m)
{
    const std::uint16_t n = m.ReadU16OrThrow();
    // Must come before the reserve: a count of 65535 stands for 327675 bytes of tiles, and memory
    // should not be set aside on the count's word alone.
    m.RequireRecords(n, kTileBytes);
    QSet<Position> tiles;
    tiles.reserve(n);
    for (std::uint16_t i = 0; i < n; ++i)
        tiles.insert(m.ReadPosition());
    return tiles;
}

using GameTexts::Text;

} // namespace

// digits is a least width filled with zeros, not a limit: number 7 gives "Name 07" with 2 and
// "Name 7" with 0, while 123 keeps its three digits either way.
QString GameConnection::HouseName(const QString &text, std::uint8_t number, int digits)
{
    return QStringLiteral("%1 %2").arg(text).arg(number, digits, 10, QLatin1Char('0'));
}

// These opcodes are for incoming messages and are counted apart from the request constants above:
// 0xdb stands in both directions, whereas an upgrade is requested with 0xcc and arrives as 0xdc.
void GameConnection::RouteHouseMessages(MessageRoutes &routes)
{
    routes.Parse<&GameConnection::ParseHouseList>(0xd4, "ParseHouseList");
    routes.Parse<&GameConnection::ParseHouseManage>(0xd5, "ParseHouseManage");
    routes.Parse<&GameConnection::ParseHouseTransfer>(0xd9, "ParseHouseTransfer");
    routes.Parse<&GameConnection::ParseHouseEnter>(0xda, "ParseHouseEnter");
    routes.Parse<&GameConnection::ParseHouseDoorManage>(0xdb, "ParseHouseDoorManage");
    routes.Parse<&GameConnection::ParseHouseUpgrade>(0xdc, "ParseHouseUpgrade");
}

void GameConnection::ParseHouseList(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint8_t flag = m.ReadU8();
    // The selected id is on the wire only behind a non-zero flag. Reading it regardless would take
    // its four bytes from the count and the first record.
    const std::uint32_t selected = flag ? m.ReadU32() : 0;
    const std::uint16_t n = m.ReadU16OrThrow();
    // The 42 bytes are the fixed fields, 38 in all with two 5-byte positions, plus an empty owner
    // (2) and an empty tile list (2). A new field in the record has to change the constant too.
    m.RequireRecords(n, kHouseRecordBytes);
    HouseMap houses;
    for (std::uint16_t i = 0; i < n; ++i) {
        auto house = std::make_shared<houseInfo>();
        house->id = m.ReadU32();
        house->nameTextId = m.ReadU32();
        house->number = m.ReadU8();
        // Only the list names a house without a number by its text alone.
        const QString text = Text(house->nameTextId);
        house->name = house->number == 0 ? text : HouseName(text, house->number, 2);
        house->markPosition = m.ReadPosition();
        house->previewCentre = m.ReadPosition();
        house->town = m.ReadU32();
        house->size = m.ReadU16();
        house->floors = m.ReadU8();
        house->value = m.ReadU32();
        house->rent = m.ReadU32();
        house->occupancy = m.ReadU32();
        house->owner = Utf8(m.ReadString());
        house->tiles = ReadTiles(m);
        // Copied out first because the pointer is moved from in the insert call, where arguments
        // have no fixed order of evaluation.
        const std::uint32_t id = house->id;
        houses.insert(id, std::move(house));
    }
    HouseWindows *windows = HouseWindows::Instance();
    // The list, manage and enter windows also need a current game state; the door, transfer and
    // upgrade windows open without one.
    if (windows && GameState::Current())
        windows->OpenHouseList(flag, selected, houses);
}

void GameConnection::ParseHouseManage(const MessagePtr &message)
{
    BinaryData &m = *message;
    HouseManageInfo house;
    house.id = m.ReadU32();
    house.access = m.ReadU8();
    house.nameTextId = m.ReadU32();
    house.number = m.ReadU8();
    // Width 0 means no padding, and a house numbered 0 shows that 0 here, unlike in the list.
    house.name = HouseName(Text(house.nameTextId), house.number, 0);
    house.owner = Utf8(m.ReadString());
    house.markPosition = m.ReadPosition();
    house.previewCentre = m.ReadPosition();
    house.town = m.ReadU32();
    house.rent = m.ReadU32();
    house.size = m.ReadU16();
    house.floors = m.ReadU8();
    const std::uint64_t untilRent = m.ReadU64();
    // The message tells the time left, and the record keeps a point on the local clock: 3600000
    // becomes one hour from now. Without the cap at 2^62, a huge value would turn negative in the
    // cast or overflow the sum; all bits set would become -1, a deadline already past.
    house.rentDeadlineMs = Clock::NowMs() + qint64(qMin<std::uint64_t>(untilRent, std::uint64_t(1) << 62));
    house.itemsHeld = m.ReadU32();
    house.itemLimit = m.ReadU32();
    house.keptAfterLimit = m.ReadU32();
    house.points = m.ReadU32();
    const std::uint32_t n = m.ReadU32OrThrow();
    m.RequireRecords(n, kNameBytes);
    for (std::uint32_t i = 0; i < n; ++i) {
        // The role comes before the name here, while SendHouseSave writes the name first. The two
        // layouts are not interchangeable.
        const std::uint8_t role = m.ReadU8();
        house.names.insert(Utf8(m.ReadString()), role);
    }
    house.tiles = ReadTiles(m);
    HouseWindows *windows = HouseWindows::Instance();
    if (windows && GameState::Current())
        windows->OpenHouseManage(house);
}

void GameConnection::ParseHouseEnter(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint32_t firstValue = m.ReadU32();
    const std::uint32_t nameTextId = m.ReadU32();
    const std::uint8_t number = m.ReadU8();
    // Not used, but its four bytes must be consumed or the owner's string would start too early.
    m.ReadU32();
    const QString owner = Utf8(m.ReadString());
    const std::uint32_t ownHouse = m.ReadU32();
    const std::uint32_t n = m.ReadU32OrThrow();
    m.RequireRecords(n, kEnterEntryBytes);
    QList<HouseEnterInfo> entries;
    entries.reserve(int(n));
    for (std::uint32_t i = 0; i < n; ++i) {
        HouseEnterInfo entry;
        entry.id = m.ReadU32();
        entry.points = m.ReadU32();
        entry.kept = m.ReadU32();
        entry.name = Utf8(m.ReadString());
        entry.open = m.ReadU8() != 0;
        entries << entry;
    }
    HouseWindows *windows = HouseWindows::Instance();
    if (windows && GameState::Current())
        windows->OpenHouseEnter(firstValue, HouseName(Text(nameTextId), number, 0), owner, ownHouse, entries);
}

void GameConnection::ParseHouseDoorManage(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint16_t n = m.ReadU16OrThrow();
    m.RequireRecords(n, kNameBytes);
    QMap<QString, bool> names;
    for (std::uint16_t i = 0; i < n; ++i) {
        // Read in a statement of its own: as two arguments of one call, name and flag could be
        // read in either order. A name sent twice keeps its last flag.
        const QString name = Utf8(m.ReadString());
        names.insert(name, m.ReadU8() != 0);
    }
    if (HouseWindows *windows = HouseWindows::Instance())
        windows->OpenHouseDoorManage(names);
}

void GameConnection::ParseHouseTransfer(const MessagePtr &message)
{
    BinaryData &m = *message;
    HouseTransferInfo info;
    info.kept = m.ReadU32();
    info.nameTextId = m.ReadU32();
    info.number = m.ReadU8();
    info.name = HouseName(Text(info.nameTextId), info.number, 0);
    info.keptFourth = m.ReadU32();
    info.editable = m.ReadU8() != 0;
    info.owner = Utf8(m.ReadString());
    info.receiver = Utf8(m.ReadString());
    info.gold = m.ReadU32();
    info.pending = m.ReadU8() != 0;
    if (HouseWindows *windows = HouseWindows::Instance())
        windows->OpenHouseTransfer(info);
}

void GameConnection::ParseHouseUpgrade(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint8_t level = m.ReadU8();
    const std::uint8_t maximum = m.ReadU8();
    const std::uint8_t n = m.ReadU8OrThrow();
    m.RequireRecords(n, kUpgradePairBytes);
    QMap<std::uint32_t, std::uint32_t> needed;
    for (std::uint8_t i = 0; i < n; ++i) {
        // The type needs its own statement for the same reason as the door names: both reads move
        // the cursor, and the type is first on the wire.
        const std::uint32_t type = m.ReadU32();
        needed.insert(type, m.ReadU32());
    }
    if (HouseWindows *windows = HouseWindows::Instance())
        windows->OpenHouseUpgrade(level, maximum, needed);
}

void GameConnection::SendHouseAction(std::uint32_t houseId) { SendHouseId(kHouseAction, houseId); }
void GameConnection::SendHouseShowMap(std::uint32_t houseId) { SendHouseId(kHouseShowMap, houseId); }
void GameConnection::SendHouseEnter(std::uint32_t houseId) { SendHouseId(kHouseEnter, houseId); }

// Shared body of the three requests that carry nothing but a house id: five bytes, opcode and id.
void GameConnection::SendHouseId(std::uint8_t opcode, std::uint32_t houseId)
{
    BinaryData message(64);
    message.WriteU8(opcode);
    message.WriteU32(houseId);
    Send(message);
}

// Sends the whole map, not the changes, in key order as QMap iterates. An empty map is still sent,
// with a count of 0.
void GameConnection::SendHouseSave(const QMap<QString, std::uint8_t> &names)
{
    BinaryData message;
    message.WriteU8(kHouseSave);
    message.WriteU32(std::uint32_t(names.size()));
    for (auto it = names.begin(); it != names.end(); ++it) {
        message.WriteString(it.key());
        message.WriteU8(it.value());
    }
    Send(message);
}

void GameConnection::SendHouseDoorSave(const QStringList &allowed)
{
    // The count field has 16 bits. Uncapped, 65536 names would announce 0 and then write them all;
    // with the cap, names past the first 65535 are left out.
    const int n = qMin(allowed.size(), 0xffff);
    BinaryData message;
    message.WriteU8(kHouseDoorSave);
    message.WriteU16(std::uint16_t(n));
    for (int i = 0; i < n; ++i)
        message.WriteString(allowed.at(i));
    Send(message);
}

void GameConnection::SendHouseTransfer(const QString &receiver, std::uint32_t gold)
{
    BinaryData message(1024);
    message.WriteU8(kHouseTransfer);
    message.WriteString(receiver);
    message.WriteU32(gold);
    Send(message);
}

void GameConnection::SendHouseUpgrade(std::uint8_t category)
{
    BinaryData message(64);
    message.WriteU8(kHouseUpgrade);
    message.WriteU8(category);
    Send(message);
}

void GameConnection::SendHouseDoorManageRequest(const Position &door)
{
    BinaryData message(64);
    message.WriteU8(kHouseDoorManage);
    message.WritePosition(door);
    Send(message);
}
