#pragma once
// The store messages' calls, on the window manager and the store window.
// The window manager owns it; it is registered while it exists.
// User-interface thread only.

#include "net/StoreWindows.h"

class GameWindowHost;

class ClientStoreWindows : public StoreWindows
{
public:
    explicit ClientStoreWindows(GameWindowHost &host);

    void OpenStoreCatalogue(const StoreCategoryList &categories, const StoreItemList &items,
                            const StoreOutfitList &outfits) override;
    void OpenStoreRewards(const GiftItemList &rewards) override;
    void OpenStoreHistory(const HistoricItemList &history) override;
    void SetStoreOfferPrice(std::uint32_t offerId, std::uint32_t price) override;
    void UpdateStoreBalance() override;

private:
    GameWindowHost &m_host;
};
