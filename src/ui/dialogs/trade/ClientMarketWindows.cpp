/*
 * Passes the market calls on to the market window, which is looked up in the window manager at
 * each call and not stored here. OpenMarket is the one call that shows the window; the others
 * update it if it exists and otherwise drop their data.
 */
#include "ui/dialogs/trade/ClientMarketWindows.h"

#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/trade/dlg_market.h"

ClientMarketWindows::ClientMarketWindows(GameWindowHost &host) : m_host(host) {}

dlg_market *ClientMarketWindows::Window() const { return m_host.marketWindow; }

void ClientMarketWindows::OpenMarket(std::uint32_t value, const QString &text)
{
    GameWindowHost &windows = m_host;
    // Shown first without activation so that there is a window to fill; the second call activates
    // it once the info is set. Filling before the first call could find no window.
    windows.ShowWindow(WindowId::Market, true, false);
    if (dlg_market *market = Window())
        market->SetMarketInfo(value, text);
    windows.ShowWindow(WindowId::Market, true, true);
}

void ClientMarketWindows::SetMarketOffers(std::uint8_t kind, std::uint16_t page, std::uint16_t pageCount,
                                          const MarketOfferList &offers)
{
    // Without a window the page is dropped, not kept for a later opening.
    if (dlg_market *market = Window())
        market->SetOffers(kind, page, pageCount, offers);
}

void ClientMarketWindows::SetMarketOwnOffers(std::uint8_t kind, const MarketOfferList &offers)
{
    if (dlg_market *market = Window())
        market->SetOwnOffers(kind, offers);
}

void ClientMarketWindows::SetMarketHistory(const MarketHistoryList &history)
{
    if (dlg_market *market = Window())
        market->SetHistory(history);
}

void ClientMarketWindows::RemoveMarketOwnOffer(std::uint32_t offerId)
{
    if (dlg_market *market = Window())
        market->RemoveOwnOffer(offerId);
}

void ClientMarketWindows::AcceptMarketOfferItem()
{
    if (dlg_market *market = Window())
        market->AcceptOfferItem();
}

void ClientMarketWindows::ClearMarketOfferItem()
{
    if (dlg_market *market = Window())
        market->ClearOfferItem();
}
