#pragma once
// What the store messages tell the store window. Registered as
// core/GameStateWindows.h tells. User-interface thread only.

#include "base/Registered.h"
#include "net/StoreRecords.h"

class StoreWindows : public Registered<StoreWindows>
{
public:
    virtual ~StoreWindows() = default;

    // WindowManager::ShowStore unactivated, dlg_store::SetCatalogue, then
    // shown activated.
    virtual void OpenStoreCatalogue(const StoreCategoryList &categories, const StoreItemList &items,
                                    const StoreOutfitList &outfits) = 0;
    // Shown activated, then dlg_store::SetRewards.
    virtual void OpenStoreRewards(const GiftItemList &rewards) = 0;
    // Shown activated, then dlg_store::SetHistory.
    virtual void OpenStoreHistory(const HistoricItemList &history) = 0;
    // dlg_store::SetOfferPrice, while the store window exists.
    virtual void SetStoreOfferPrice(std::uint32_t offerId, std::uint32_t price) = 0;
    // dlg_store::UpdateBalance, while the store window exists.
    virtual void UpdateStoreBalance() = 0;
};
