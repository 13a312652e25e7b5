// Equipment services: improvement, single and batch repair, rarity upgrade,
// gem sockets and dismantling, with the requests that confirm them. Counts
// are checked against the bytes left before anything is built; other short
// fields read as 0.
#include "net/GameConnection.h"

#include "data/Item.h"
#include "net/EquipmentWindows.h"
#include "net/InvalidPacket.h"

namespace {

// Each of these is the first byte of an outgoing message. Incoming opcodes are the numbers in
// RouteEquipmentMessages and form a separate set, so the same value can mean different things by
// direction: 0xd8 sent is an equip-waste command, while 0xd8 received runs ParseGemsOpen.
constexpr std::uint8_t kEquipImproveConfirm = 0x85;
constexpr std::uint8_t kRepairConfirm = 0xe5;
constexpr std::uint8_t kRepairBatch = 0xea;
constexpr std::uint8_t kRarityUpgradeConfirm = 0x56;
constexpr std::uint8_t kGemsConfirm = 0x58;
constexpr std::uint8_t kGemsRemove = 0x5b;
constexpr std::uint8_t kGemsRequest = 0xbc;
constexpr std::uint8_t kEquipWaste = 0xd8;

// Sub-codes of the incoming 0xbd message, told apart in ParseEquipWaste.
constexpr std::uint8_t kWasteShow = 0;
constexpr std::uint8_t kWasteContents = 1;
// Upper limit on the cell count in ParseEquipWaste: 36 is accepted, 37 throws.
constexpr std::uint32_t kWasteCells = 36;

QString Utf8(const QByteArray &bytes) { return QString::fromUtf8(bytes); }

// The NPC header: a creature, or with creature 0 an image, then the text.
struct NpcHeader
{
    std::uint32_t creatureId = 0;
    // Stays 0 when creatureId is set, because the field is then absent from the wire.
    std::uint32_t imageId = 0;
    QString text;
};

// Shared by ParseEquipImproveOpen and ParseRepairOpen. With creature 7 the text follows after 4
// bytes; with creature 0 it follows after 8, the image id lying between.
NpcHeader ReadNpcHeader(BinaryData &m)
{
    NpcHeader h;
    h.creatureId = m.ReadU32();
    // Reading the image id after a non-zero creature would take the first bytes of the text and
    // shift the string that follows.
    if (h.creatureId == 0)
        h.imageId = m.ReadU32();
    h.text = Utf8(m.ReadString());
    return h;
}

// Takes 12 bytes. Both the item and the chance message of improvement embed this block, so a
// change to its layout affects the two parsers together.
FailStack ReadFailStack(BinaryData &m)
{
    FailStack f;
    f.current = m.ReadU32();
    f.bonus = m.ReadU32();
    f.maximum = m.ReadU32();
    return f;
}

} // namespace

// None of these handlers reads an opcode itself; each starts at the first field of its payload.
void GameConnection::RouteEquipmentMessages(MessageRoutes &routes)
{
    routes.Parse<&GameConnection::ParseRarityUpgradeStatus>(0x3a, "ParseRarityUpgradeStatus");
    routes.Parse<&GameConnection::ParseEquipImproveItem>(0x75, "ParseEquipImproveItem");
    routes.Parse<&GameConnection::ParseEquipImproveResult>(0x76, "ParseEquipImproveResult");
    routes.Parse<&GameConnection::ParseEquipImproveChance>(0x77, "ParseEquipImproveChance");
    routes.Parse<&GameConnection::ParseRepairItem>(0xb4, "ParseRepairItem");
    routes.Parse<&GameConnection::ParseRepairItemCleared>(0xb5, "ParseRepairItemCleared");
    routes.Parse<&GameConnection::ParseRarityUpgradeItems>(0xbb, "ParseRarityUpgradeItems");
    routes.Parse<&GameConnection::ParseGems>(0xbc, "ParseGems");
    routes.Parse<&GameConnection::ParseEquipWaste>(0xbd, "ParseEquipWaste");
    routes.Parse<&GameConnection::ParseRepairBatch>(0xbe, "ParseRepairBatch");
    routes.Parse<&GameConnection::ParseRarityUpgradeOpen>(0xd7, "ParseRarityUpgradeOpen");
    routes.Parse<&GameConnection::ParseGemsOpen>(0xd8, "ParseGemsOpen");
    routes.Parse<&GameConnection::ParseRepairOpen>(0xe5, "ParseRepairOpen");
    routes.Parse<&GameConnection::ParseEquipImproveOpen>(0xe6, "ParseEquipImproveOpen");
}

void GameConnection::ParseEquipImproveOpen(const MessagePtr &message)
{
    const NpcHeader h = ReadNpcHeader(*message);
    // The message is read before the windows are looked up; with no instance its content is simply
    // dropped. The other parsers here guard their window calls the same way.
    if (EquipmentWindows *windows = EquipmentWindows::Instance())
        windows->OpenEquipImprove(h.creatureId, h.imageId, h.text);
}

// Reads 29 bytes of fixed fields, fail stack included, then a counted list of materials. The
// window gets everything in one call, after the whole list has been read.
void GameConnection::ParseEquipImproveItem(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint32_t type = m.ReadU32();
    const std::uint8_t level = m.ReadU8();
    const std::uint32_t price = m.ReadU32();
    const double chance = m.ReadF64();
    const FailStack failStack = ReadFailStack(m);
    // A missing count must not read as 0, since that would look like an item that needs no
    // materials.
    const std::uint32_t n = m.ReadU32OrThrow();
    // A record is 1 byte for kept, 4 for the type and 4 for the count, so three materials need 27
    // bytes. The check has to precede the vector, or a false count would set the size of the
    // allocation.
    m.RequireRecords(n, 9);
    std::vector<ImproveMaterial> materials(n);
    for (ImproveMaterial &material : materials) {
        material.kept = m.ReadU8();
        material.itemTypeId = m.ReadU32();
        // The count is signed for the window: 0xffffffff on the wire arrives as -1.
        material.count = std::int32_t(m.ReadU32());
    }
    if (EquipmentWindows *windows = EquipmentWindows::Instance())
        windows->SetEquipImproveItem(type, level, price, chance, materials, failStack);
}

// Carries the chance and fail stack again for a stone and its count, without the material list
// that ParseEquipImproveItem delivers.
void GameConnection::ParseEquipImproveChance(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint32_t stone = m.ReadU32();
    const std::uint8_t count = m.ReadU8();
    const double chance = m.ReadF64();
    const FailStack failStack = ReadFailStack(m);
    if (EquipmentWindows *windows = EquipmentWindows::Instance())
        windows->SetEquipImproveChance(stone, count, chance, failStack);
}

void GameConnection::ParseEquipImproveResult(const MessagePtr &message)
{
    const std::uint8_t result = message->ReadU8();
    if (EquipmentWindows *windows = EquipmentWindows::Instance())
        windows->ShowEquipImproveResult(result);
}

void GameConnection::ParseRepairOpen(const MessagePtr &message)
{
    const NpcHeader h = ReadNpcHeader(*message);
    if (EquipmentWindows *windows = EquipmentWindows::Instance())
        windows->OpenRepair(h.creatureId, h.imageId, h.text);
}

void GameConnection::ParseRepairItem(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint32_t type = m.ReadU32();
    // Durability takes four bytes on the wire although the window is given 16 bits. Reading only
    // two here would shift the price.
    const std::uint32_t durability = m.ReadU32();
    const std::uint32_t price = m.ReadU32();
    if (EquipmentWindows *windows = EquipmentWindows::Instance())
        windows->SetRepairItem(type, std::uint16_t(durability), price);
}

void GameConnection::ParseRepairItemCleared(const MessagePtr &)
{
    if (EquipmentWindows *windows = EquipmentWindows::Instance())
        windows->ClearRepairItem();
}

// The batch id has the same width as the one SendRepairBatch writes when the batch is confirmed.
// The gold total is 64 bits wide, unlike the 32-bit price of a single repair.
void GameConnection::ParseRepairBatch(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint32_t batchId = m.ReadU32();
    const std::uint32_t titleTextId = m.ReadU32();
    const QString question = Utf8(m.ReadString());
    const std::uint32_t count = m.ReadU32();
    const std::uint64_t gold = m.ReadU64();
    if (EquipmentWindows *windows = EquipmentWindows::Instance())
        windows->OpenRepairBatch(batchId, titleTextId, question, count, gold);
}

void GameConnection::ParseRarityUpgradeOpen(const MessagePtr &)
{
    if (EquipmentWindows *windows = EquipmentWindows::Instance())
        windows->ShowRarityUpgrade();
}

// Two item records of varying length come first, so the numbers behind them can only be found by
// reading both items in order.
void GameConnection::ParseRarityUpgradeItems(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::shared_ptr<Item> first = ReadItem(m);
    const std::shared_ptr<Item> second = ReadItem(m);
    const std::uint32_t low = m.ReadU32();
    const std::uint32_t high = m.ReadU32();
    const std::uint32_t n = m.ReadU32OrThrow();
    // Type and count take 4 bytes each; two materials need 16 bytes.
    m.RequireRecords(n, 8);
    std::vector<RarityMaterial> materials(n);
    for (RarityMaterial &material : materials) {
        material.itemTypeId = m.ReadU32();
        material.count = m.ReadU32();
    }
    if (EquipmentWindows *windows = EquipmentWindows::Instance())
        windows->SetRarityUpgradeItems(first, second, low, high, materials);
}

void GameConnection::ParseRarityUpgradeStatus(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint8_t reset = m.ReadU8();
    const std::uint32_t textId = m.ReadU32();
    // Any non-zero byte counts as a reset.
    if (EquipmentWindows *windows = EquipmentWindows::Instance())
        windows->ShowRarityUpgradeStatus(reset != 0, textId);
}

void GameConnection::ParseGemsOpen(const MessagePtr &)
{
    if (EquipmentWindows *windows = EquipmentWindows::Instance())
        windows->ShowGems();
}

// The item decides how much follows. After an empty item record nothing more is read, and the
// window receives zeros, a null item and no sockets, which is a valid state and not an error.
void GameConnection::ParseGems(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::shared_ptr<Item> item = ReadItem(m);
    std::uint8_t kind = 0, second = 0;
    gemInfoList sockets;
    if (item) {
        kind = m.ReadU8();
        second = m.ReadU8();
        const std::uint8_t n = m.ReadU8();
        // Each socket holds at least an empty item record and its flag.
        m.RequireRecords(n, 3);
        sockets.reserve(n);
        for (std::uint8_t i = 0; i < n; ++i) {
            // The list holds shared pointers, so each socket needs an object of its own.
            auto socket = std::make_shared<gemInfo>();
            socket->gem = ReadItem(m);
            socket->set = m.ReadU8();
            // The two removal values are on the wire only for a set socket. Such a socket takes 8
            // bytes beyond the minimum of 3 checked above, so that check is a lower bound and not
            // the exact size.
            if (socket->set) {
                socket->firstRemovalValue = m.ReadU32();
                socket->secondRemovalValue = m.ReadU32();
            }
            sockets.push_back(std::move(socket));
        }
    }
    if (EquipmentWindows *windows = EquipmentWindows::Instance())
        windows->SetGems(kind, second, item, sockets);
}

// Handles two messages under one opcode: one shows the window, the other replaces its contents
// with the cells, the resulting scrap and the gold. The contents reach the window only once all
// three parts have been read.
void GameConnection::ParseEquipWaste(const MessagePtr &message)
{
    BinaryData &m = *message;
    // kWasteShow is 0, so a missing sub-code that read as 0 would open the window. Throwing keeps
    // an empty message from doing that.
    const std::uint8_t subCode = m.ReadU8OrThrow();
    EquipmentWindows *windows = EquipmentWindows::Instance();
    if (subCode == kWasteShow) {
        if (windows)
            windows->ShowEquipWaste();
        return;
    }
    if (subCode != kWasteContents)
        return;
    const std::uint32_t n = m.ReadU32OrThrow();
    // The cell limit applies even when the message is long enough to hold more records.
    if (n > kWasteCells)
        throw InvalidPacketCount();
    // An empty item record takes 2 bytes, so 36 cells need at least 72. Filled cells need more,
    // which this check does not cover.
    m.RequireRecords(n, 2);
    ItemList cells(n);
    for (std::shared_ptr<Item> &cell : cells)
        cell = ReadItem(m);
    // The scrap count lies behind the item records, whose length varies, so it can be checked only
    // after the cells are read.
    const std::uint32_t t = m.ReadU32OrThrow();
    m.RequireRecords(t, 8);
    std::vector<WasteScrap> scrap(t);
    for (WasteScrap &s : scrap) {
        s.itemTypeId = m.ReadU32();
        s.count = m.ReadU32();
    }
    // Treats the gold as one record of 8 bytes, so that a message cut off here is not shown as
    // yielding 0 gold.
    m.RequireRecords(1, 8);
    const std::uint64_t gold = m.ReadU64();
    if (windows)
        windows->SetEquipWasteContents(cells, scrap, gold);
}

// The request is the opcode alone; it names no item, level or price.
void GameConnection::SendEquipImproveConfirm() { SendOpcode(kEquipImproveConfirm); }

void GameConnection::SendRepairConfirm() { SendOpcode(kRepairConfirm); }

void GameConnection::SendRepairBatch(std::uint32_t batchId)
{
    BinaryData m;
    m.WriteU8(kRepairBatch);
    m.WriteU32(batchId);
    Send(m);
}

void GameConnection::SendRarityUpgradeConfirm() { SendOpcode(kRarityUpgradeConfirm); }

void GameConnection::SendGemsConfirm() { SendOpcode(kGemsConfirm); }

// The index goes out as 32 bits, though ParseGems receives the number of sockets as a single byte.
void GameConnection::SendGemsRemove(std::uint32_t socketIndex)
{
    BinaryData m;
    m.WriteU8(kGemsRemove);
    m.WriteU32(socketIndex);
    Send(m);
}

void GameConnection::SendGemsRequest(const Position &position)
{
    BinaryData m;
    m.WriteU8(kGemsRequest);
    m.WritePosition(position);
    Send(m);
}

// The cell is written only for kEquipWasteTakeOut, which makes that message 3 bytes long. For
// other sub-codes the argument is ignored and 2 bytes are sent.
void GameConnection::SendEquipWasteCommand(std::uint8_t subCode, std::uint8_t cell)
{
    BinaryData m;
    m.WriteU8(kEquipWaste);
    m.WriteU8(subCode);
    if (subCode == kEquipWasteTakeOut)
        m.WriteU8(cell);
    Send(m);
}
