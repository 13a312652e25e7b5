#pragma once
// The equipment service windows as their messages' test sees them: every
// call recorded as one line; items as their type id (0 for none).

#include "data/Item.h"
#include "net/EquipmentWindows.h"

#include <QString>
#include <QStringList>

class RecordingEquipmentWindows : public EquipmentWindows
{
public:
    QStringList calls;

    static quint32 Type(const std::shared_ptr<Item> &item) { return item ? item->GetTypeId() : 0; }
    static QString Stack(const FailStack &f)
    {
        return QStringLiteral("%1/%2/%3").arg(f.current).arg(f.bonus).arg(f.maximum);
    }

    void OpenEquipImprove(std::uint32_t creatureId, std::uint32_t imageId, const QString &text) override
    {
        calls << QStringLiteral("improve %1,%2|%3").arg(creatureId).arg(imageId).arg(text);
    }
    void SetEquipImproveItem(std::uint32_t itemTypeId, std::uint8_t nextLevel, std::uint32_t price, double chance,
                             const std::vector<ImproveMaterial> &materials, const FailStack &failStack) override
    {
        QStringList m;
        for (const ImproveMaterial &x : materials)
            m << QStringLiteral("%1:%2*%3").arg(x.kept).arg(x.itemTypeId).arg(x.count);
        calls << QStringLiteral("improve item %1,%2,%3,%4|%5|%6")
                     .arg(itemTypeId)
                     .arg(nextLevel)
                     .arg(price)
                     .arg(chance)
                     .arg(m.join(QLatin1Char(' ')), Stack(failStack));
    }
    void SetEquipImproveChance(std::uint32_t stoneTypeId, std::uint8_t stoneCount, double chance,
                               const FailStack &failStack) override
    {
        calls << QStringLiteral("improve chance %1,%2,%3|%4").arg(stoneTypeId).arg(stoneCount).arg(chance).arg(
                     Stack(failStack));
    }
    void ShowEquipImproveResult(std::uint8_t result) override { calls << QStringLiteral("improve result %1").arg(result); }
    void UpdateEquipImproveMaterials() override { calls << QStringLiteral("improve materials"); }
    void OpenRepair(std::uint32_t creatureId, std::uint32_t imageId, const QString &text) override
    {
        calls << QStringLiteral("repair %1,%2|%3").arg(creatureId).arg(imageId).arg(text);
    }
    void SetRepairItem(std::uint32_t itemTypeId, std::uint16_t durability, std::uint32_t price) override
    {
        calls << QStringLiteral("repair item %1,%2,%3").arg(itemTypeId).arg(durability).arg(price);
    }
    void ClearRepairItem() override { calls << QStringLiteral("repair cleared"); }
    void OpenRepairBatch(std::uint32_t batchId, std::uint32_t titleTextId, const QString &question,
                         std::uint32_t itemCount, std::uint64_t gold) override
    {
        calls << QStringLiteral("batch %1,%2|%3|%4,%5").arg(batchId).arg(titleTextId).arg(question).arg(itemCount).arg(
                     gold);
    }
    void ShowRarityUpgrade() override { calls << QStringLiteral("rarity"); }
    void SetRarityUpgradeItems(const std::shared_ptr<Item> &first, const std::shared_ptr<Item> &second,
                               std::uint32_t rangeLow, std::uint32_t rangeHigh,
                               const std::vector<RarityMaterial> &materials) override
    {
        QStringList m;
        for (const RarityMaterial &x : materials)
            m << QStringLiteral("%1*%2").arg(x.itemTypeId).arg(x.count);
        calls << QStringLiteral("rarity items %1,%2,%3~%4|%5")
                     .arg(Type(first))
                     .arg(Type(second))
                     .arg(rangeLow)
                     .arg(rangeHigh)
                     .arg(m.join(QLatin1Char(' ')));
    }
    void ShowRarityUpgradeStatus(bool reset, std::uint32_t textId) override
    {
        calls << QStringLiteral("rarity status %1,%2").arg(reset).arg(textId);
    }
    void ShowGems() override { calls << QStringLiteral("gems"); }
    void SetGems(std::uint8_t socketKind, std::uint8_t secondKind, const std::shared_ptr<Item> &item,
                 const gemInfoList &sockets) override
    {
        QStringList s;
        for (const auto &g : sockets)
            s << QStringLiteral("%1:%2,%3,%4").arg(Type(g->gem)).arg(g->set).arg(g->firstRemovalValue).arg(
                     g->secondRemovalValue);
        calls << QStringLiteral("gems item %1,%2,%3|%4").arg(Type(item)).arg(socketKind).arg(secondKind).arg(
                     s.join(QLatin1Char(' ')));
    }
    void ShowEquipWaste() override { calls << QStringLiteral("waste"); }
    void SetEquipWasteContents(const ItemList &cells, const std::vector<WasteScrap> &scrap,
                               std::uint64_t gold) override
    {
        QStringList c, s;
        for (const auto &item : cells)
            c << QString::number(Type(item));
        for (const WasteScrap &x : scrap)
            s << QStringLiteral("%1*%2").arg(x.itemTypeId).arg(x.count);
        calls << QStringLiteral("waste contents %1|%2|%3").arg(c.join(QLatin1Char(',')), s.join(QLatin1Char(' ')))
                     .arg(gold);
    }
};
