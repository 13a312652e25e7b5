#pragma once
// The market messages' calls, on the window manager and the market window.
// The window manager owns it; it is registered while it exists.
// User-interface thread only.

#include "net/MarketWindows.h"

class GameWindowHost;
class dlg_market;

class ClientMarketWindows : public MarketWindows
{
public:
    explicit ClientMarketWindows(GameWindowHost &host);

    void OpenMarket(std::uint32_t value, const QString &text) override;
    void SetMarketOffers(std::uint8_t kind, std::uint16_t page, std::uint16_t pageCount,
                         const MarketOfferList &offers) override;
    void SetMarketOwnOffers(std::uint8_t kind, const MarketOfferList &offers) override;
    void SetMarketHistory(const MarketHistoryList &history) override;
    void RemoveMarketOwnOffer(std::uint32_t offerId) override;
    void AcceptMarketOfferItem() override;
    void ClearMarketOfferItem() override;

private:
    dlg_market *Window() const;

    GameWindowHost &m_host;
};
