#pragma once
// What the market messages tell the market window. Registered as
// core/GameStateWindows.h tells; every call but OpenMarket does nothing
// while the market window does not exist. User-interface thread only.

#include "base/Registered.h"
#include "net/MarketRecords.h"

class MarketWindows : public Registered<MarketWindows>
{
public:
    virtual ~MarketWindows() = default;

    // WindowManager::ShowMarket unactivated, dlg_market::SetMarketInfo,
    // then shown activated.
    virtual void OpenMarket(std::uint32_t value, const QString &text) = 0;
    // dlg_market::SetOffers.
    virtual void SetMarketOffers(std::uint8_t kind, std::uint16_t page, std::uint16_t pageCount,
                                 const MarketOfferList &offers) = 0;
    // dlg_market::SetOwnOffers.
    virtual void SetMarketOwnOffers(std::uint8_t kind, const MarketOfferList &offers) = 0;
    // dlg_market::SetHistory.
    virtual void SetMarketHistory(const MarketHistoryList &history) = 0;
    // dlg_market::RemoveOwnOffer.
    virtual void RemoveMarketOwnOffer(std::uint32_t offerId) = 0;
    // dlg_market::AcceptOfferItem.
    virtual void AcceptMarketOfferItem() = 0;
    // dlg_market::ClearOfferItem.
    virtual void ClearMarketOfferItem() = 0;
};
