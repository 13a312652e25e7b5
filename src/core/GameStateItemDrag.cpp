// The end of an item drag: the pair of places (source kind, target kind)
// becomes exactly one move request, or none.
#include "core/GameState.h"

#include "core/ItemDragWindows.h"
#include "net/GameConnection.h"
#include "platform/HeldKeys.h"

namespace {

using K = ItemLocation;

// The request of a pair, with counts and container slots as their low byte.
void SendMove(GameConnection &c, const ItemLocation &s, const ItemLocation &t)
{
    const uint32_t type = uint32_t(s.itemType);
    const uint8_t count = uint8_t(s.count);
    const uint8_t slot = uint8_t(s.slot);
    const uint8_t targetSlot = uint8_t(t.slot);
    const uint32_t depot = uint32_t(s.slot);
    const uint32_t targetDepot = uint32_t(t.slot);
    switch (s.kind) {
    case K::MapTile:
        if (s.flag != 0) {
            // A creature is pushed to another tile, and goes nowhere else.
            if (t.kind == K::MapTile)
                c.SendPushCreature(type, t.position);
            return;
        }
        switch (t.kind) {
        case K::MapTile: c.SendMoveItemMapToMap(type, count, s.position, t.position); return;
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
        case K::MapTile: c.SendMoveItemContainerToMap(type, count, t.position, s.place, slot); return;
        case K::EquipmentSlot: c.SendMoveItemContainerToInventory(type, count, s.place, slot, t.place, t.index); return;
        case K::ContainerSlot:
            c.SendMoveItemContainerToContainer(type, count, s.place, slot, t.place, targetSlot);
            return;
        case K::Depot: c.SendMoveItemContainerToDepot(type, count, s.place, slot, targetDepot); return;
        case K::Repair: c.SendMoveItemContainerToRepair(type, count, s.place, slot); return;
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
        if (t.kind == K::ContainerSlot)
            c.SendMoveItemTradeToContainer(type, count, s.index, t.place, targetSlot);
        return;
    case K::MailWriting:
        if (t.kind == K::ContainerSlot)
            c.SendMoveItemMailToContainer(type, count, s.index, t.place, targetSlot);
        return;
    case K::MailReceived:
        if (t.kind == K::ContainerSlot)
            c.SendMoveItemReceivedMailToContainer(type, count, uint16_t(s.slot), s.index, t.place, targetSlot);
        else if (t.kind == K::MapTile)
            c.SendMoveItemReceivedMailToMap(type, count, uint16_t(s.slot), s.index, t.position);
        return;
    case K::Dismantle:
        // Dropped anywhere, a dismantling cell gives its item back.
        c.SendEquipWasteCommand(GameConnection::kEquipWasteTakeOut, s.index);
        return;
    default:
        return;
    }
}

void HideMouseItem()
{
    if (ItemDragWindows *windows = ItemDragWindows::Instance())
        windows->HideMouseItem();
}

} // namespace

void GameState::CompleteItemDrag(bool askAmount)
{
    SetCursorMode(1);
    HideMouseItem();
    dragAwaitsAnswer = false;
    ItemLocation &source = dragSource;
    if (askAmount && source.flag == 0 && source.count > 1) {
        const Qt::KeyboardModifiers modifiers = HeldKeys::Instance().Modifiers();
        if (modifiers & Qt::ControlModifier) {
            // The chooser ends the drag; without one the drag ends unmoved.
            ItemDragWindows *windows = ItemDragWindows::Instance();
            if (windows && windows->OpenMoveItems(uint32_t(source.itemType), uint8_t(source.count)))
                dragAwaitsAnswer = true;
            else
                CancelItemDrag();
            return;
        }
        if (modifiers & Qt::ShiftModifier)
            source.count = 1;
    }
    SendMove(GameConnection::Instance(), dragSource, dragTarget);
    dragInProgress = false;
}

void GameState::CancelItemDrag()
{
    SetCursorMode(1);
    HideMouseItem();
    dragSource = ItemLocation();
    dragTarget = ItemLocation();
    dragInProgress = false;
    dragAwaitsAnswer = false;
}
