// Item moves: one request per pair of places an item is dragged between.
// Each writes its opcode (and sub-code) and its fields in wire order and
// sends at once; the server answers with container and slot messages.
#include "net/GameConnection.h"

#include "core/ItemLocation.h"

namespace {

// Turns a drag between two places into at most one request. SendItemMove picks the method from the
// kinds of source and target, and that method passes its opcode and fields to SendFields, which
// writes each one with the Put overload for its type and sends the buffer. The integer type of a
// parameter therefore decides its width on the wire, and changing it changes the packet. Nothing
// is kept between two moves.
void Put(BinaryData &m, std::uint8_t v) { m.WriteU8(v); }
void Put(BinaryData &m, std::uint16_t v) { m.WriteU16(v); }
void Put(BinaryData &m, std::uint32_t v) { m.WriteU32(v); }
void Put(BinaryData &m, const Position &p) { m.WritePosition(p); }

// Builds one packet in a fresh buffer and sends it. The comma fold calls Put from left to right,
// so the argument order at each call below is the wire order. The overload follows the argument's
// exact type: a std::uint8_t writes one byte, a std::uint32_t four, and a plain int fits no
// overload better than another and fails to compile. The Put overloads stand above the template
// because lookup for integer arguments happens where the template is defined.
template <typename... Fields>
void SendFields(GameConnection &c, std::uint8_t opcode, const Fields &...fields)
{
    BinaryData m;
    m.WriteU8(opcode);
    (Put(m, fields), ...);
    c.Send(m);
}

// The two opcodes shared by several requests, with their sub-codes.
constexpr std::uint8_t kMail = 0xa7;
// A sub-code is passed as the first field, so it follows the opcode directly: putting an item into
// a mail begins with the bytes 0xa7, 5.
constexpr std::uint8_t kMailPut = 5;
constexpr std::uint8_t kMailTake = 6;
constexpr std::uint8_t kReceivedMailTake = 10;
constexpr std::uint8_t kReceivedMailDrop = 11;
constexpr std::uint8_t kEquipWaste = 0xd8;
constexpr std::uint8_t kEquipWastePut = 2;

} // namespace

// Source and target are both positions, so only their order tells them apart: swapping them still
// compiles and would ask for the opposite move.
void GameConnection::SendMoveItemMapToMap(std::uint32_t type, std::uint8_t count, const Position &from,
                                          const Position &to)
{
    SendFields(*this, 0x71, type, count, from, to);
}

// The source position comes before the slot code and bag index of the target. The two target bytes
// share a type, so the compiler cannot catch a swap.
void GameConnection::SendMoveItemMapToInventory(std::uint32_t type, std::uint8_t count, const Position &from,
                                                std::uint8_t slotCode, std::uint8_t bagIndex)
{
    SendFields(*this, 0x72, type, count, from, slotCode, bagIndex);
}

void GameConnection::SendMoveItemMapToContainer(std::uint32_t type, std::uint8_t count, const Position &from,
                                                std::uint8_t location, std::uint8_t slot)
{
    SendFields(*this, 0x75, type, count, from, location, slot);
}

// A depot place is four bytes wide, unlike the one-byte slot of a container; narrowing it would
// shorten the packet by three bytes.
void GameConnection::SendMoveItemMapToDepot(std::uint32_t type, std::uint8_t count, const Position &from,
                                            std::uint32_t place)
{
    SendFields(*this, 0x60, type, count, from, place);
}

// A corpse is named by its loot slot alone: no source position or container goes along.
void GameConnection::SendMoveItemCorpseToMap(std::uint32_t type, std::uint8_t count, std::uint8_t lootSlot,
                                             const Position &to)
{
    SendFields(*this, 0x7c, type, count, lootSlot, to);
}

void GameConnection::SendMoveItemCorpseToInventory(std::uint32_t type, std::uint8_t count, std::uint8_t lootSlot,
                                                   std::uint8_t slotCode, std::uint8_t bagIndex)
{
    SendFields(*this, 0x7b, type, count, lootSlot, slotCode, bagIndex);
}

void GameConnection::SendMoveItemCorpseToContainer(std::uint32_t type, std::uint8_t count, std::uint8_t lootSlot,
                                                   std::uint8_t location, std::uint8_t slot)
{
    SendFields(*this, 0x7a, type, count, lootSlot, location, slot);
}

// The target position goes ahead of the source slot here, both in the parameters and on the wire.
// SendMoveItemInventoryToDepot puts its target last, so the order cannot be inferred from one
// method to the next.
void GameConnection::SendMoveItemInventoryToMap(std::uint32_t type, std::uint8_t count, const Position &to,
                                                std::uint8_t slotCode, std::uint8_t bagIndex)
{
    SendFields(*this, 0x73, type, count, to, slotCode, bagIndex);
}

// Four one-byte fields in a row: the source pair, then the target pair. With the opcode, type and
// count the packet is 1 + 4 + 1 + 4 = 10 bytes.
void GameConnection::SendMoveItemInventoryToInventory(std::uint32_t type, std::uint8_t count,
                                                      std::uint8_t slotCode, std::uint8_t bagIndex,
                                                      std::uint8_t toSlotCode, std::uint8_t toBagIndex)
{
    SendFields(*this, 0x74, type, count, slotCode, bagIndex, toSlotCode, toBagIndex);
}

void GameConnection::SendMoveItemInventoryToContainer(std::uint32_t type, std::uint8_t count,
                                                      std::uint8_t slotCode, std::uint8_t bagIndex,
                                                      std::uint8_t location, std::uint8_t slot)
{
    SendFields(*this, 0x79, type, count, slotCode, bagIndex, location, slot);
}

void GameConnection::SendMoveItemInventoryToDepot(std::uint32_t type, std::uint8_t count, std::uint8_t slotCode,
                                                  std::uint8_t bagIndex, std::uint32_t place)
{
    SendFields(*this, 0x61, type, count, slotCode, bagIndex, place);
}

void GameConnection::SendMoveItemInventoryToRepair(std::uint32_t type, std::uint8_t count, std::uint8_t slotCode,
                                                   std::uint8_t bagIndex)
{
    SendFields(*this, 0x66, type, count, slotCode, bagIndex);
}

// No count is sent: the request names the item type, its slot and the target cell.
void GameConnection::SendMoveItemInventoryToRarityUpgrade(std::uint32_t type, std::uint8_t slotCode,
                                                          std::uint8_t bagIndex, std::uint8_t cell)
{
    SendFields(*this, 0x54, type, slotCode, bagIndex, cell);
}

void GameConnection::SendMoveItemContainerToMap(std::uint32_t type, std::uint8_t count, const Position &to,
                                                std::uint8_t location, std::uint8_t slot)
{
    SendFields(*this, 0x76, type, count, to, location, slot);
}

void GameConnection::SendMoveItemContainerToContainer(std::uint32_t type, std::uint8_t count,
                                                      std::uint8_t location, std::uint8_t slot,
                                                      std::uint8_t toLocation, std::uint8_t toSlot)
{
    SendFields(*this, 0x77, type, count, location, slot, toLocation, toSlot);
}

void GameConnection::SendMoveItemContainerToInventory(std::uint32_t type, std::uint8_t count,
                                                      std::uint8_t location, std::uint8_t slot,
                                                      std::uint8_t slotCode, std::uint8_t bagIndex)
{
    SendFields(*this, 0x78, type, count, location, slot, slotCode, bagIndex);
}

void GameConnection::SendMoveItemContainerToDepot(std::uint32_t type, std::uint8_t count, std::uint8_t location,
                                                  std::uint8_t slot, std::uint32_t place)
{
    SendFields(*this, 0x62, type, count, location, slot, place);
}

// The target needs no field of its own, as the opcode alone tells that the item goes to repair.
// The trade request below works the same way.
void GameConnection::SendMoveItemContainerToRepair(std::uint32_t type, std::uint8_t count, std::uint8_t location,
                                                   std::uint8_t slot)
{
    SendFields(*this, 0x67, type, count, location, slot);
}

void GameConnection::SendMoveItemContainerToTrade(std::uint32_t type, std::uint8_t count, std::uint8_t location,
                                                  std::uint8_t slot)
{
    SendFields(*this, 0xa5, type, count, location, slot);
}

void GameConnection::SendMoveItemContainerToMail(std::uint32_t type, std::uint8_t count, std::uint8_t location,
                                                 std::uint8_t slot)
{
    SendFields(*this, kMail, kMailPut, type, count, location, slot);
}

void GameConnection::SendMoveItemContainerToImprove(std::uint32_t type, std::uint8_t count, std::uint8_t location,
                                                    std::uint8_t slot, std::uint8_t cell)
{
    SendFields(*this, 0x84, type, count, location, slot, cell);
}

// Neither a count nor a target cell is sent, which makes this the shortest request with a
// container source: 1 + 4 + 2 = 7 bytes.
void GameConnection::SendMoveItemContainerToMarket(std::uint32_t type, std::uint8_t location, std::uint8_t slot)
{
    SendFields(*this, 0x68, type, location, slot);
}

void GameConnection::SendMoveItemContainerToRarityUpgrade(std::uint32_t type, std::uint8_t location,
                                                          std::uint8_t slot, std::uint8_t cell)
{
    SendFields(*this, 0x55, type, location, slot, cell);
}

void GameConnection::SendMoveItemContainerToGems(std::uint32_t type, std::uint8_t location, std::uint8_t slot,
                                                 std::uint8_t cell)
{
    SendFields(*this, 0x57, type, location, slot, cell);
}

void GameConnection::SendMoveItemContainerToEquipWaste(std::uint32_t type, std::uint8_t location,
                                                       std::uint8_t slot, std::uint8_t cell)
{
    SendFields(*this, kEquipWaste, kEquipWastePut, type, location, slot, cell);
}

// The depot place is the source but goes last in all three requests that take from a depot, after
// the target's fields.
void GameConnection::SendMoveItemDepotToMap(std::uint32_t type, std::uint8_t count, const Position &to,
                                            std::uint32_t place)
{
    SendFields(*this, 0x63, type, count, to, place);
}

void GameConnection::SendMoveItemDepotToInventory(std::uint32_t type, std::uint8_t count, std::uint8_t slotCode,
                                                  std::uint8_t bagIndex, std::uint32_t place)
{
    SendFields(*this, 0x64, type, count, slotCode, bagIndex, place);
}

void GameConnection::SendMoveItemDepotToContainer(std::uint32_t type, std::uint8_t count, std::uint8_t location,
                                                  std::uint8_t slot, std::uint32_t place)
{
    SendFields(*this, 0x65, type, count, location, slot, place);
}

void GameConnection::SendMoveItemTradeToContainer(std::uint32_t type, std::uint8_t count, std::uint8_t cell,
                                                  std::uint8_t location, std::uint8_t slot)
{
    SendFields(*this, 0xa6, type, count, cell, location, slot);
}

void GameConnection::SendMoveItemMailToContainer(std::uint32_t type, std::uint8_t count, std::uint8_t cell,
                                                 std::uint8_t location, std::uint8_t slot)
{
    SendFields(*this, kMail, kMailTake, type, count, cell, location, slot);
}

// The mail row is two bytes wide, so the cell after it starts at offset 9: opcode, sub-code, four
// bytes of type, one of count, two of row.
void GameConnection::SendMoveItemReceivedMailToContainer(std::uint32_t type, std::uint8_t count,
                                                         std::uint16_t mailRow, std::uint8_t cell,
                                                         std::uint8_t location, std::uint8_t slot)
{
    SendFields(*this, kMail, kReceivedMailTake, type, count, mailRow, cell, location, slot);
}

void GameConnection::SendMoveItemReceivedMailToMap(std::uint32_t type, std::uint8_t count, std::uint16_t mailRow,
                                                   std::uint8_t cell, const Position &to)
{
    SendFields(*this, kMail, kReceivedMailDrop, type, count, mailRow, cell, to);
}

// Chooses the request from the two kinds, source first and then target. A pair without a case
// returns with nothing sent and no report to the caller. Every branch returns, so no case runs on
// into the next. A new kind needs its own row under each source that may reach it, and a new
// source its own outer case.
void GameConnection::SendItemMove(const ItemLocation &s, const ItemLocation &t)
{
    using K = ItemLocation;
    GameConnection &c = *this;
    const uint32_t type = uint32_t(s.itemType);
    // The casts keep the low eight bits, so a count and a container slot are expected in 0..255:
    // 256 would go out as 0.
    const uint8_t count = uint8_t(s.count);
    const uint8_t slot = uint8_t(s.slot);
    const uint8_t targetSlot = uint8_t(t.slot);
    // The same slot field at full width: a depot place is sent in four bytes, so it must not pass
    // through the one-byte copies above.
    const uint32_t depot = uint32_t(s.slot);
    const uint32_t targetDepot = uint32_t(t.slot);
    switch (s.kind) {
    case K::MapTile:
        // A map source with a flag is a creature, and itemType then holds the value
        // SendPushCreature takes first. The check must come before the item switch, or a creature
        // would be sent as an item move.
        if (s.flag != 0) {
            // A creature is pushed to another tile, and goes nowhere else.
            if (t.kind == K::MapTile)
                c.SendPushCreature(type, t.position);
            return;
        }
        switch (t.kind) {
        case K::MapTile: c.SendMoveItemMapToMap(type, count, s.position, t.position); return;
        // For an equipment slot, place is the slot code and index the bag index; for a container,
        // place is the location and slot the slot in it.
        case K::EquipmentSlot: c.SendMoveItemMapToInventory(type, count, s.position, t.place, t.index); return;
        case K::ContainerSlot: c.SendMoveItemMapToContainer(type, count, s.position, t.place, targetSlot); return;
        case K::Depot: c.SendMoveItemMapToDepot(type, count, s.position, targetDepot); return;
        default: return;
        }
    case K::Loot:
        switch (t.kind) {
        case K::MapTile: c.SendMoveItemCorpseToMap(type, count, s.index, t.position); return;
        case K::EquipmentSlot: c.SendMoveItemCorpseToInventory(type, count, s.index, t.place, t.index); return;
        case K::ContainerSlot: c.SendMoveItemCorpseToContainer(type, count, s.index, t.place, targetSlot); return;
        default: return;
        }
    case K::EquipmentSlot:
        switch (t.kind) {
        case K::MapTile: c.SendMoveItemInventoryToMap(type, count, t.position, s.place, s.index); return;
        case K::EquipmentSlot:
            c.SendMoveItemInventoryToInventory(type, count, s.place, s.index, t.place, t.index);
            return;
        case K::ContainerSlot:
            c.SendMoveItemInventoryToContainer(type, count, s.place, s.index, t.place, targetSlot);
            return;
        case K::Depot: c.SendMoveItemInventoryToDepot(type, count, s.place, s.index, targetDepot); return;
        case K::Repair: c.SendMoveItemInventoryToRepair(type, count, s.place, s.index); return;
        case K::RarityUpgrade: c.SendMoveItemInventoryToRarityUpgrade(type, s.place, s.index, targetSlot); return;
        default: return;
        }
    case K::ContainerSlot:
        switch (t.kind) {
        // The source is now place and slot, where the equipment rows above use place and index.
        case K::MapTile: c.SendMoveItemContainerToMap(type, count, t.position, s.place, slot); return;
        case K::EquipmentSlot: c.SendMoveItemContainerToInventory(type, count, s.place, slot, t.place, t.index); return;
        case K::ContainerSlot:
            c.SendMoveItemContainerToContainer(type, count, s.place, slot, t.place, targetSlot);
            return;
        case K::Depot: c.SendMoveItemContainerToDepot(type, count, s.place, slot, targetDepot); return;
        case K::Repair: c.SendMoveItemContainerToRepair(type, count, s.place, slot); return;
        // The cell is taken from index for improving and dismantling, but from slot for gems and
        // rarity upgrades. A wrong pick compiles and sends another cell.
        case K::Improve: c.SendMoveItemContainerToImprove(type, count, s.place, slot, t.index); return;
        case K::Trade: c.SendMoveItemContainerToTrade(type, count, s.place, slot); return;
        case K::MailWriting: c.SendMoveItemContainerToMail(type, count, s.place, slot); return;
        case K::Market: c.SendMoveItemContainerToMarket(type, s.place, slot); return;
        case K::GemSocket: c.SendMoveItemContainerToGems(type, s.place, slot, targetSlot); return;
        case K::RarityUpgrade: c.SendMoveItemContainerToRarityUpgrade(type, s.place, slot, targetSlot); return;
        case K::Dismantle: c.SendMoveItemContainerToEquipWaste(type, s.place, slot, t.index); return;
        default: return;
        }
    case K::Depot:
        switch (t.kind) {
        case K::MapTile: c.SendMoveItemDepotToMap(type, count, t.position, depot); return;
        case K::EquipmentSlot: c.SendMoveItemDepotToInventory(type, count, t.place, t.index, depot); return;
        case K::ContainerSlot: c.SendMoveItemDepotToContainer(type, count, t.place, targetSlot, depot); return;
        default: return;
        }
    case K::Trade:
        // Items leave a trade cell only towards a container; any other target is ignored.
        if (t.kind == K::ContainerSlot)
            c.SendMoveItemTradeToContainer(type, count, s.index, t.place, targetSlot);
        return;
    case K::MailWriting:
        if (t.kind == K::ContainerSlot)
            c.SendMoveItemMailToContainer(type, count, s.index, t.place, targetSlot);
        return;
    case K::MailReceived:
        // For received mail, slot holds the row, cut to 16 bits, and index the cell within it.
        // Slot 3 with index 1 asks for cell 1 of row 3.
        if (t.kind == K::ContainerSlot)
            c.SendMoveItemReceivedMailToContainer(type, count, uint16_t(s.slot), s.index, t.place, targetSlot);
        else if (t.kind == K::MapTile)
            c.SendMoveItemReceivedMailToMap(type, count, uint16_t(s.slot), s.index, t.position);
        return;
    case K::Dismantle:
        // Dropped anywhere, a dismantling cell gives its item back.
        c.SendEquipWasteCommand(kEquipWasteTakeOut, s.index);
        return;
    default:
        return;
    }
}
