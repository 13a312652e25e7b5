#include "ui/dialogs/trade/dlg_market.h"

#include "ui/widgets/PlainWindowLook.h"

#include <algorithm>

dlg_market::dlg_market(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_market"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_market::~dlg_market() = default;

void dlg_market::SetMarketInfo(std::uint32_t, const QString &) {}

void dlg_market::SetOffers(std::uint8_t kind, std::uint16_t page, std::uint16_t pageCount,
                           const MarketOfferList &offers)
{
    (kind == MarketSell ? m_sellOffers : m_buyOffers) = offers;
    m_page = page;
    m_pageCount = pageCount;
}

void dlg_market::SetOwnOffers(std::uint8_t kind, const MarketOfferList &offers)
{
    (kind == MarketSell ? m_ownSellOffers : m_ownBuyOffers) = offers;
}

void dlg_market::SetHistory(const MarketHistoryList &history) { m_history = history; }

void dlg_market::RemoveOwnOffer(std::uint32_t offerId)
{
    const auto named = [offerId](const std::shared_ptr<MarketOffer> &o) { return o->offerId == offerId; };
    for (MarketOfferList *list : {&m_ownSellOffers, &m_ownBuyOffers})
        list->erase(std::remove_if(list->begin(), list->end(), named), list->end());
}

void dlg_market::AcceptOfferItem() { m_offerItemAccepted = true; }

void dlg_market::ClearOfferItem() { m_offerItemAccepted = false; }
