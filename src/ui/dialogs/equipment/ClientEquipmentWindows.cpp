/*
 * Carries the equipment service messages over to the windows held by the GameWindowHost, keeping
 * no state of its own besides the host reference. Opening calls that carry fields show the window,
 * fill it, then show it again with the second flag true, so it is brought forward with its new
 * contents. Update calls read the host's window pointer afresh on each call and drop the message
 * when it is null. Windows opened by a plain show get their contents from a separate Set call,
 * which has an effect only once the window exists.
 */
#include "ui/dialogs/equipment/ClientEquipmentWindows.h"

#include "core/GameState.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/equipment/dlg_equip_improve.h"
#include "ui/dialogs/equipment/dlg_equip_waste.h"
#include "ui/dialogs/equipment/dlg_fix_equip.h"
#include "ui/dialogs/equipment/dlg_gems.h"
#include "ui/dialogs/equipment/dlg_rarity_upgrade.h"
#include "ui/dialogs/equipment/dlg_repair_batch.h"

namespace {

// Both the item and the chance message end here, so their fail stacks are converted alike. The
// true at the end is what makes the bar visible: wgtFailStack paints nothing while its shown flag
// is false.
void ShowFailStack(dlg_equip_improve &improve, const FailStack &f)
{
    improve.SetFailStack(std::int32_t(f.current), std::int32_t(f.bonus), std::int32_t(f.maximum), true);
}

} // namespace

// The host is held by reference and used in every call, so it must outlive this object.
ClientEquipmentWindows::ClientEquipmentWindows(GameWindowHost &host) : m_host(host) {}

void ClientEquipmentWindows::OpenEquipImprove(std::uint32_t creatureId, std::uint32_t imageId, const QString &text)
{
    GameWindowHost &windows = m_host;
    windows.ShowWindow(WindowId::EquipImprove, true, false);
    // The pointer is read after the first show, not before, so a window brought up by that call is
    // filled too. If it is still null, only the filling is skipped.
    if (dlg_equip_improve *improve = windows.equipImproveWindow)
        improve->SetNpc(creatureId, imageId, text);
    windows.ShowWindow(WindowId::EquipImprove, true, true);
}

void ClientEquipmentWindows::SetEquipImproveItem(std::uint32_t itemTypeId, std::uint8_t nextLevel,
                                                 std::uint32_t price, double chance,
                                                 const std::vector<ImproveMaterial> &materials,
                                                 const FailStack &failStack)
{
    if (dlg_equip_improve *improve = m_host.equipImproveWindow) {
        // SetItem returns early without a game state, but the fail stack below is set in either
        // case because it needs none.
        improve->SetItem(itemTypeId, nextLevel, price, chance, materials);
        ShowFailStack(*improve, failStack);
    }
}

void ClientEquipmentWindows::SetEquipImproveChance(std::uint32_t stoneTypeId, std::uint8_t stoneCount, double chance,
                                                   const FailStack &failStack)
{
    if (dlg_equip_improve *improve = m_host.equipImproveWindow) {
        improve->SetChance(stoneTypeId, stoneCount, chance);
        ShowFailStack(*improve, failStack);
    }
}

void ClientEquipmentWindows::ShowEquipImproveResult(std::uint8_t result)
{
    if (dlg_equip_improve *improve = m_host.equipImproveWindow)
        improve->ShowResult(result);
}

// The message brings no numbers: the window compares the material list from its last SetItem with
// what the player owns now.
void ClientEquipmentWindows::UpdateEquipImproveMaterials()
{
    if (dlg_equip_improve *improve = m_host.equipImproveWindow)
        improve->UpdateMaterials();
}

void ClientEquipmentWindows::OpenRepair(std::uint32_t creatureId, std::uint32_t imageId, const QString &text)
{
    GameWindowHost &windows = m_host;
    windows.ShowWindow(WindowId::FixEquip, true, false);
    if (dlg_fix_equip *repair = windows.fixEquipWindow) {
        repair->SetNpc(creatureId, imageId);
        repair->SetText(text);
        // Three zeros stand for no item, as in ClearRepairItem, so a piece from an earlier talk is
        // not offered again under the new text. This runs before the activating show.
        repair->SetItem(0, 0, 0);
    }
    windows.ShowWindow(WindowId::FixEquip, true, true);
}

void ClientEquipmentWindows::SetRepairItem(std::uint32_t itemTypeId, std::uint16_t durability, std::uint32_t price)
{
    if (dlg_fix_equip *repair = m_host.fixEquipWindow)
        repair->SetItem(itemTypeId, durability, price);
}

void ClientEquipmentWindows::ClearRepairItem()
{
    if (dlg_fix_equip *repair = m_host.fixEquipWindow) {
        repair->SetItem(0, 0, 0);
        // Shown directly on the widget rather than through the host, so no activation flag is
        // involved. On a window already visible, Qt's show changes nothing.
        repair->show();
    }
}

// Follows the same three steps as OpenRepair but through the host's own ShowRepairBatch. Only its
// second flag differs between the two calls, false before the fields are set and true after.
void ClientEquipmentWindows::OpenRepairBatch(std::uint32_t batchId, std::uint32_t titleTextId,
                                             const QString &question, std::uint32_t itemCount, std::uint64_t gold)
{
    GameWindowHost &windows = m_host;
    windows.ShowRepairBatch(true, false, true);
    if (dlg_repair_batch *batch = windows.repairBatchWindow)
        batch->Open(batchId, titleTextId, question, itemCount, gold);
    windows.ShowRepairBatch(true, true, true);
}

// Shows the window without contents. The items follow through SetRarityUpgradeItems, which is lost
// if it arrives while the window does not exist.
void ClientEquipmentWindows::ShowRarityUpgrade() { m_host.ShowWindow(WindowId::RarityUpgrade, true, true); }

void ClientEquipmentWindows::SetRarityUpgradeItems(const std::shared_ptr<Item> &first,
                                                   const std::shared_ptr<Item> &second, std::uint32_t rangeLow,
                                                   std::uint32_t rangeHigh,
                                                   const std::vector<RarityMaterial> &materials)
{
    if (dlg_rarity_upgrade *rarity = m_host.rarityUpgradeWindow)
        rarity->SetItems(first, second, rangeLow, rangeHigh, materials);
}

void ClientEquipmentWindows::ShowRarityUpgradeStatus(bool reset, std::uint32_t textId)
{
    const GameState *state = GameState::Current();
    dlg_rarity_upgrade *rarity = m_host.rarityUpgradeWindow;
    // The text comes from the game state, so without one nothing happens at all, not even the
    // reset.
    if (!state || !rarity)
        return;
    // The reset runs before the status is shown, so it cannot wipe the text set below.
    if (reset)
        rarity->Reset();
    rarity->ShowStatus(state->GetText(textId));
}

void ClientEquipmentWindows::ShowGems() { m_host.ShowWindow(WindowId::Gems, true, true); }

// Needs the window from ShowGems to exist already; a message without it is dropped and not kept
// for a later opening.
void ClientEquipmentWindows::SetGems(std::uint8_t socketKind, std::uint8_t secondKind,
                                     const std::shared_ptr<Item> &item, const gemInfoList &sockets)
{
    if (dlg_gems *gems = m_host.gemsWindow)
        gems->SetItem(socketKind, secondKind, item, sockets);
}

void ClientEquipmentWindows::ShowEquipWaste() { m_host.ShowWindow(WindowId::EquipWaste, true, true); }

// Paired with ShowEquipWaste in the same way: this call fills the window but never opens it.
void ClientEquipmentWindows::SetEquipWasteContents(const ItemList &cells, const std::vector<WasteScrap> &scrap,
                                                   std::uint64_t gold)
{
    if (dlg_equip_waste *waste = m_host.equipWasteWindow)
        waste->SetContents(cells, scrap, gold);
}
