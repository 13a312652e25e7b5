#include "ui/dialogs/trade/ClientMarketWindows.h"

#include "ui/dialogs/trade/dlg_market.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"

ClientMarketWindows::ClientMarketWindows(MainWindow &main) : m_main(main) {}

dlg_market *ClientMarketWindows::Window() const { return m_main.Windows().marketWindow; }

void ClientMarketWindows::OpenMarket(std::uint32_t value, const QString &text)
{
    WindowManager &windows = m_main.Windows();
    windows.ShowMarket(true, false);
    if (dlg_market *market = Window())
        market->SetMarketInfo(value, text);
    windows.ShowMarket(true, true);
}

void ClientMarketWindows::SetMarketOffers(std::uint8_t kind, std::uint16_t page, std::uint16_t pageCount,
                                          const MarketOfferList &offers)
{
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
