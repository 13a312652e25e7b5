#pragma once
// What the equipment service messages tell the windows: improvement, single
// and batch repair, rarity upgrade, gem sockets and dismantling. Opening
// calls show their window; the others reach a window only while it exists.
// Registered as core/GameStateWindows.h tells. User-interface thread only.

#include "base/Registered.h"
#include "net/EquipmentRecords.h"

#include <cstdint>

class QString;

struct FailStack
{
    std::uint32_t current = 0;
    std::uint32_t bonus = 0;
    std::uint32_t maximum = 0;
};

class EquipmentWindows : public Registered<EquipmentWindows>
{
public:
    virtual ~EquipmentWindows() = default;

    // WindowManager::ShowEquipImprove, dlg_equip_improve::SetNpc, then shown
    // activated; the image id only when the creature id is 0.
    virtual void OpenEquipImprove(std::uint32_t creatureId, std::uint32_t imageId, const QString &text) = 0;
    // dlg_equip_improve::SetItem, then SetFailStack.
    virtual void SetEquipImproveItem(std::uint32_t itemTypeId, std::uint8_t nextLevel, std::uint32_t price,
                                     double chance, const std::vector<ImproveMaterial> &materials,
                                     const FailStack &failStack) = 0;
    // dlg_equip_improve::SetChance, then SetFailStack.
    virtual void SetEquipImproveChance(std::uint32_t stoneTypeId, std::uint8_t stoneCount, double chance,
                                       const FailStack &failStack) = 0;
    // dlg_equip_improve::ShowResult.
    virtual void ShowEquipImproveResult(std::uint8_t result) = 0;
    // dlg_equip_improve::UpdateMaterials, after owned counts changed (the
    // forge follows them through PlayerWindows::UpdateMoney).
    virtual void UpdateEquipImproveMaterials() = 0;

    // WindowManager::ShowFixEquip, SetNpc, SetText, SetItem(0, 0, 0), then
    // shown activated.
    virtual void OpenRepair(std::uint32_t creatureId, std::uint32_t imageId, const QString &text) = 0;
    // dlg_fix_equip::SetItem; clearing also shows the window.
    virtual void SetRepairItem(std::uint32_t itemTypeId, std::uint16_t durability, std::uint32_t price) = 0;
    virtual void ClearRepairItem() = 0;
    // WindowManager::ShowRepairBatch, dlg_repair_batch::Open, shown activated.
    virtual void OpenRepairBatch(std::uint32_t batchId, std::uint32_t titleTextId, const QString &question,
                                 std::uint32_t itemCount, std::uint64_t gold) = 0;

    // WindowManager::ShowRarityUpgrade, shown activated.
    virtual void ShowRarityUpgrade() = 0;
    // dlg_rarity_upgrade::SetItems.
    virtual void SetRarityUpgradeItems(const std::shared_ptr<Item> &first, const std::shared_ptr<Item> &second,
                                       std::uint32_t rangeLow, std::uint32_t rangeHigh,
                                       const std::vector<RarityMaterial> &materials) = 0;
    // dlg_rarity_upgrade::Reset when reset, then ShowStatus with the text.
    virtual void ShowRarityUpgradeStatus(bool reset, std::uint32_t textId) = 0;

    // WindowManager::ShowGems, shown activated.
    virtual void ShowGems() = 0;
    // dlg_gems::SetItem.
    virtual void SetGems(std::uint8_t socketKind, std::uint8_t secondKind, const std::shared_ptr<Item> &item,
                         const gemInfoList &sockets) = 0;

    // WindowManager::ShowEquipWaste, shown activated.
    virtual void ShowEquipWaste() = 0;
    // dlg_equip_waste::SetContents: one item per cell from cell 0 (null for
    // an empty cell), the scrap in message order and the whole gold.
    virtual void SetEquipWasteContents(const ItemList &cells, const std::vector<WasteScrap> &scrap,
                                       std::uint64_t gold) = 0;
};
