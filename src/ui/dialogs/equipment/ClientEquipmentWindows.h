#pragma once
// The equipment service messages' calls, on the window manager and the
// improvement, repair, rarity upgrade, gem and dismantling windows: opening
// messages show their window (in three steps where they carry fields); the
// others reach a window only while it exists. The window manager owns it;
// it is registered while it exists. User-interface thread only.

#include "net/EquipmentWindows.h"

class GameWindowHost;

class ClientEquipmentWindows : public EquipmentWindows
{
public:
    explicit ClientEquipmentWindows(GameWindowHost &host);

    void OpenEquipImprove(std::uint32_t creatureId, std::uint32_t imageId, const QString &text) override;
    void SetEquipImproveItem(std::uint32_t itemTypeId, std::uint8_t nextLevel, std::uint32_t price, double chance,
                             const std::vector<ImproveMaterial> &materials, const FailStack &failStack) override;
    void SetEquipImproveChance(std::uint32_t stoneTypeId, std::uint8_t stoneCount, double chance,
                               const FailStack &failStack) override;
    void ShowEquipImproveResult(std::uint8_t result) override;
    void UpdateEquipImproveMaterials() override;
    void OpenRepair(std::uint32_t creatureId, std::uint32_t imageId, const QString &text) override;
    void SetRepairItem(std::uint32_t itemTypeId, std::uint16_t durability, std::uint32_t price) override;
    void ClearRepairItem() override;
    void OpenRepairBatch(std::uint32_t batchId, std::uint32_t titleTextId, const QString &question,
                         std::uint32_t itemCount, std::uint64_t gold) override;
    void ShowRarityUpgrade() override;
    void SetRarityUpgradeItems(const std::shared_ptr<Item> &first, const std::shared_ptr<Item> &second,
                               std::uint32_t rangeLow, std::uint32_t rangeHigh,
                               const std::vector<RarityMaterial> &materials) override;
    void ShowRarityUpgradeStatus(bool reset, std::uint32_t textId) override;
    void ShowGems() override;
    void SetGems(std::uint8_t socketKind, std::uint8_t secondKind, const std::shared_ptr<Item> &item,
                 const gemInfoList &sockets) override;
    void ShowEquipWaste() override;
    void SetEquipWasteContents(const ItemList &cells, const std::vector<WasteScrap> &scrap,
                               std::uint64_t gold) override;

private:
    GameWindowHost &m_host;
};
