// Containers, corpses, loot and depot: the messages that fill and empty the
// quiver, the bags, the tile container, the loot of a corpse, the
// equipment slots, single cells of the trade grids and the depot's pages,
// and the requests that open, use, loot and page through them.
#include "net/GameConnection.h"

#include "core/GameState.h"
#include "data/Container.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "net/ContainerWindows.h"
#include "net/InvalidPacket.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kLastContainer = 7;     // 0..7 are containers of the game state
constexpr std::uint8_t kOwnTradeGrid = 8;
constexpr std::uint8_t kPartnerTradeGrid = 9;
constexpr std::uint8_t kCorpseCapacity = 30;
constexpr std::uint8_t kBagSlotCode = 12;
constexpr std::uint8_t kBagSlots = 5;

ContainerWindows *Windows() { return ContainerWindows::Instance(); }

void SkipRest(BinaryData &m) { m.SetPosition(m.GetLength()); }

// A count of item records, each at least two bytes.
template <typename Count>
Count CheckItemCount(BinaryData &m, Count n)
{
    if (std::uint64_t(n) * 2 > m.GetRemaining())
        throw InvalidPacketCount();
    return n;
}

// Reads every record before anything is stored, so a bad one stores nothing.
std::vector<std::shared_ptr<Item>> ReadItems(GameConnection &c, BinaryData &m, std::uint32_t n)
{
    std::vector<std::shared_ptr<Item>> items;
    items.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i)
        items.push_back(c.ReadItem(m));
    return items;
}

void Fill(Container &container, const std::vector<std::shared_ptr<Item>> &items)
{
    container.Clear();
    const std::size_t n = std::min<std::size_t>(items.size(), container.GetCapacity());
    for (std::size_t i = 0; i < n; ++i)
        container.SetItem(items[i], quint8(i));
}

// A valid equipment pair: a slot code below 12, or a bag slot with its index.
bool IsEquipmentPair(std::uint8_t code, std::uint8_t index)
{
    return code < kBagSlotCode || (code == kBagSlotCode && index < kBagSlots);
}

// The slot code and bag index of an equipment message as one of the
// seventeen slots; a pair that is missing or invalid drops the rest of the
// frame.
bool ReadEquipmentSlot(BinaryData &m, std::size_t &slot)
{
    if (m.GetRemaining() < 2) {
        SkipRest(m);
        return false;
    }
    const std::uint8_t code = m.ReadU8();
    const std::uint8_t index = m.ReadU8();
    if (!IsEquipmentPair(code, index)) {
        SkipRest(m);
        return false;
    }
    slot = code < kBagSlotCode ? code : std::size_t(kBagSlotCode + index);
    return true;
}

// Sets or clears one cell of a container or of a trade grid.
void SetCell(GameState &state, std::uint8_t location, std::uint8_t slot, const std::shared_ptr<Item> &item)
{
    ContainerWindows *windows = Windows();
    if (location == kOwnTradeGrid || location == kPartnerTradeGrid) {
        if (windows && location == kOwnTradeGrid)
            windows->SetOwnItem(item, slot);
        else if (windows)
            windows->SetPartnerItem(item, slot);
        return;
    }
    const std::shared_ptr<Container> container = state.GetContainer(location);
    if (!container || slot >= container->GetCapacity())
        return;
    container->SetItem(item, slot);
    if (windows)
        windows->UpdateContainerSlot(location, slot);
}

// One change of the depot's page: used and capacity, the page count, and
// the item at a position when there is one (a record, or its type alone).
struct DepotChange
{
    std::uint32_t used = 0;
    std::uint32_t capacity = 0;
    std::uint16_t pages = 0;
    bool hasItem = false;
    std::uint32_t position = 0;
    std::shared_ptr<Item> item;
    std::uint32_t typeId = 0;
};

DepotChange ReadDepotChange(GameConnection &c, BinaryData &m, bool record)
{
    DepotChange change;
    change.used = m.ReadU32();
    change.capacity = m.ReadU32();
    change.pages = m.ReadU16();
    change.hasItem = m.ReadU8() != 0;
    if (change.hasItem) {
        change.position = m.ReadU32();
        if (record)
            change.item = c.ReadItem(m);
        else
            change.typeId = m.ReadU32();
    }
    return change;
}

} // namespace

void GameConnection::ParseContainerOpen(const MessagePtr &message)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    BinaryData &m = *message;
    const std::uint8_t location = m.ReadU8();
    const std::uint8_t open = m.ReadU8();
    if (location > kLastContainer) {
        SkipRest(m);
        return;
    }
    if (open == 0)
        return;
    // The server sends the records whether or not this client holds a
    // container there; they are read all the same, so the next message of
    // the frame starts at its own first byte.
    const std::uint8_t n = CheckItemCount(m, m.ReadU8OrThrow());
    const std::vector<std::shared_ptr<Item>> items = ReadItems(*this, m, n);
    const std::shared_ptr<Container> container = state->GetContainer(location);
    if (!container)
        return;
    Fill(*container, items);
    container->SetOpen(1);
    if (ContainerWindows *windows = Windows())
        windows->ShowContainer(location, true);
}

void GameConnection::ParseContainerClose(const MessagePtr &message)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    BinaryData &m = *message;
    const std::uint8_t location = m.ReadU8();
    if (location > kLastContainer) {
        SkipRest(m);
        return;
    }
    if (ContainerWindows *windows = Windows())
        windows->ShowContainer(location, false);
    if (const std::shared_ptr<Container> container = state->GetContainer(location))
        container->SetOpen(0);
}

void GameConnection::ParseContainerSetSlot(const MessagePtr &message)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    BinaryData &m = *message;
    const std::uint8_t location = m.ReadU8();
    const std::uint8_t slot = m.ReadU8();
    const std::shared_ptr<Item> item = ReadItem(m);
    SetCell(*state, location, slot, item);
}

void GameConnection::ParseContainerClearSlot(const MessagePtr &message)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    BinaryData &m = *message;
    const std::uint8_t location = m.ReadU8();
    const std::uint8_t slot = m.ReadU8();
    SetCell(*state, location, slot, nullptr);
}

void GameConnection::ParseTileContainerClose(const MessagePtr &)
{
    if (ContainerWindows *windows = Windows())
        windows->ShowTileContainer(false);
}

void GameConnection::ParseOpenContainerOfType(const MessagePtr &message)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    BinaryData &m = *message;
    const std::uint32_t typeId = m.ReadU32();
    const std::uint8_t open = m.ReadU8();
    if (open == 0)
        return;
    // The records follow whatever the type is here: a type this client's
    // data lacks, or knows as no container, still has them read and dropped.
    const std::uint8_t n = CheckItemCount(m, m.ReadU8OrThrow());
    const std::vector<std::shared_ptr<Item>> items = ReadItems(*this, m, n);
    ItemType *type = ItemTypeDatabase::Instance().FindType(typeId);
    if (!type || !type->IsContainer())
        return;
    // A corpse always holds 30 slots, whatever its type says.
    const bool corpse = type->typeCode == 'T';
    auto container = std::make_shared<Container>(type, corpse ? kCorpseCapacity : type->capacity);
    Fill(*container, items);
    ContainerWindows *windows = Windows();
    if (corpse) {
        state->lootContainer = container;
        if (windows)
            windows->ShowCorpse(true);
    } else {
        state->tileContainer = container;
        if (windows)
            windows->ShowTileContainer(true);
    }
}

void GameConnection::ParseOpenContainerOfType2(const MessagePtr &message) { ParseOpenContainerOfType(message); }

void GameConnection::ParseLootClose(const MessagePtr &)
{
    if (ContainerWindows *windows = Windows())
        windows->ShowCorpse(false);
}

void GameConnection::ParseEquipmentSlotSet(const MessagePtr &message)
{
    std::size_t slot = 0;
    if (!ReadEquipmentSlot(*message, slot))
        return;
    const std::shared_ptr<Item> item = ReadItem(*message);
    if (GameState *state = GameState::Current())
        state->equipment[slot] = item;
}

void GameConnection::ParseEquipmentSlotClear(const MessagePtr &message)
{
    std::size_t slot = 0;
    if (!ReadEquipmentSlot(*message, slot))
        return;
    if (GameState *state = GameState::Current())
        state->equipment[slot].reset();
}

void GameConnection::ParseDepotOpen(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint32_t creatureId = m.ReadU32();
    // Only the depot itself (no creature) names a picture.
    const std::uint32_t imageId = creatureId == 0 ? m.ReadU32() : 0;
    const QString title = QString::fromUtf8(m.ReadString());
    const std::uint32_t used = m.ReadU32();
    const std::uint32_t capacity = m.ReadU32();
    ContainerWindows *windows = Windows();
    if (!windows)
        return;
    windows->ShowDepot(true, false);
    windows->OpenDepot(creatureId, imageId, title, used, capacity);
    windows->ShowDepot(true, true);
}

void GameConnection::ParseDepotItems(const MessagePtr &message)
{
    const DepotChange change = ReadDepotChange(*this, *message, true);
    ContainerWindows *windows = Windows();
    if (!windows)
        return;
    if (change.hasItem)
        windows->InsertDepotItem(change.item, change.position);
    windows->SetDepotCapacity(change.used, change.capacity);
    windows->RedrawDepotPage(change.pages);
}

void GameConnection::ParseDepotRemoveItem(const MessagePtr &message)
{
    const DepotChange change = ReadDepotChange(*this, *message, false);
    ContainerWindows *windows = Windows();
    if (!windows)
        return;
    if (change.hasItem)
        windows->RemoveDepotItem(change.typeId, change.position);
    windows->SetDepotPageCount(change.pages);
    // The server counts the removed item still; none used stays none.
    windows->SetDepotCapacity(change.used == 0 ? 0 : change.used - 1, change.capacity);
}

void GameConnection::ParseDepotUpdateItem(const MessagePtr &message)
{
    const DepotChange change = ReadDepotChange(*this, *message, true);
    ContainerWindows *windows = Windows();
    if (!windows)
        return;
    if (change.hasItem)
        windows->UpdateDepotItem(change.item, change.position);
    windows->SetDepotCapacity(change.used, change.capacity);
}

void GameConnection::ParseDepotPage(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint16_t current = m.ReadU16();
    const std::uint16_t pages = m.ReadU16();
    const std::uint16_t n = CheckItemCount(m, m.ReadU16OrThrow());
    const std::vector<std::shared_ptr<Item>> items = ReadItems(*this, m, n);
    if (ContainerWindows *windows = Windows())
        windows->SetDepotPage(current, pages, items);
}

void GameConnection::SendContainerItemAction(std::uint32_t type, std::uint8_t location, std::uint8_t slot)
{
    BinaryData m;
    m.WriteU8(0x96);
    m.WriteU32(type);
    m.WriteU8(location);
    m.WriteU8(slot);
    Send(m);
}

void GameConnection::SendLootTakeOne(std::uint8_t row)
{
    BinaryData m;
    m.WriteU8(0x94);
    m.WriteU8(row);
    Send(m);
}

void GameConnection::SendDepotQuery(std::uint16_t page, std::uint16_t category, const std::vector<std::uint32_t> &ids)
{
    const std::size_t n = std::min<std::size_t>(ids.size(), 0xffff);
    BinaryData m;
    m.WriteU8(0xe4);
    m.WriteU16(page);
    m.WriteU16(category);
    m.WriteU16(std::uint16_t(n));
    for (std::size_t i = 0; i < n; ++i)
        m.WriteU32(ids[i]);
    Send(m);
}

void GameConnection::RouteContainerMessages(MessageRoutes &routes)
{
    routes.Parse<&GameConnection::ParseEquipmentSlotSet>(0x73, "ParseEquipmentSlotSet");
    routes.Parse<&GameConnection::ParseEquipmentSlotClear>(0x74, "ParseEquipmentSlotClear");
    routes.Parse<&GameConnection::ParseContainerOpen>(0x80, "ParseContainerOpen");
    routes.Parse<&GameConnection::ParseContainerClose>(0x81, "close container");
    routes.Parse<&GameConnection::ParseContainerSetSlot>(0x82, "ParseContainerSetSlot");
    routes.Parse<&GameConnection::ParseContainerClearSlot>(0x83, "ParseContainerClearSlot");
    routes.Parse<&GameConnection::ParseTileContainerClose>(0x84, "close the tile container");
    routes.Parse<&GameConnection::ParseOpenContainerOfType>(0x85, "ParseOpenContainerOfType");
    routes.Parse<&GameConnection::ParseOpenContainerOfType2>(0x86, "ParseOpenContainerOfType2");
    routes.Parse<&GameConnection::ParseLootClose>(0x87, "close the loot window");
    routes.Parse<&GameConnection::ParseDeathText>(0x94, "ParseDeathText");
    routes.Inline(0x95, "no effect", [](GameConnection &, const MessagePtr &) {});
    routes.Parse<&GameConnection::ParseDepotItems>(0xb0, "ParseDepotItems");
    routes.Parse<&GameConnection::ParseDepotRemoveItem>(0xb1, "ParseDepotRemoveItem");
    routes.Parse<&GameConnection::ParseDepotUpdateItem>(0xb2, "ParseDepotUpdateItem");
    routes.Parse<&GameConnection::ParseDepotPage>(0xb3, "ParseDepotPage");
    routes.Parse<&GameConnection::ParseDepotOpen>(0xe4, "ParseDepotOpen");
}
