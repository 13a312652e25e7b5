// Item moves: one request per pair of places an item is dragged between.
// Each writes its opcode (and sub-code) and its fields in wire order and
// sends at once; the server answers with container and slot messages.
#include "net/GameConnection.h"

namespace {

void Put(BinaryData &m, std::uint8_t v) { m.WriteU8(v); }
void Put(BinaryData &m, std::uint16_t v) { m.WriteU16(v); }
void Put(BinaryData &m, std::uint32_t v) { m.WriteU32(v); }
void Put(BinaryData &m, const Position &p) { m.WritePosition(p); }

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
constexpr std::uint8_t kMailPut = 5;
constexpr std::uint8_t kMailTake = 6;
constexpr std::uint8_t kReceivedMailTake = 10;
constexpr std::uint8_t kReceivedMailDrop = 11;
constexpr std::uint8_t kEquipWaste = 0xd8;
constexpr std::uint8_t kEquipWastePut = 2;

} // namespace

void GameConnection::SendMoveItemMapToMap(std::uint32_t type, std::uint8_t count, const Position &from,
                                          const Position &to)
{
    SendFields(*this, 0x71, type, count, from, to);
}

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

void GameConnection::SendMoveItemMapToDepot(std::uint32_t type, std::uint8_t count, const Position &from,
                                            std::uint32_t place)
{
    SendFields(*this, 0x60, type, count, from, place);
}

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

void GameConnection::SendMoveItemInventoryToMap(std::uint32_t type, std::uint8_t count, const Position &to,
                                                std::uint8_t slotCode, std::uint8_t bagIndex)
{
    SendFields(*this, 0x73, type, count, to, slotCode, bagIndex);
}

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
