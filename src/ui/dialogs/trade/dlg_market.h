#pragma once
// The market (window 34). Made on first show and deleted when hidden by the
// main window's window manager. It keeps what the market messages gave it:
// the offers of the browse tabs, the player's own offers and the history.

#include "net/MarketRecords.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_market : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_market(QWidget *parent = nullptr);
    ~dlg_market() override;

    // The value and text of the opening message; nothing is kept.
    void SetMarketInfo(std::uint32_t value, const QString &text);
    // A page of sell offers (kind 1) or buy offers (kind 0).
    void SetOffers(std::uint8_t kind, std::uint16_t page, std::uint16_t pageCount, const MarketOfferList &offers);
    void SetOwnOffers(std::uint8_t kind, const MarketOfferList &offers);
    void SetHistory(const MarketHistoryList &history);
    void RemoveOwnOffer(std::uint32_t offerId);
    // The server's word on the item chosen for a new offer.
    void AcceptOfferItem();
    void ClearOfferItem();

    const MarketOfferList &Offers(std::uint8_t kind) const { return kind == MarketSell ? m_sellOffers : m_buyOffers; }
    const MarketOfferList &OwnOffers(std::uint8_t kind) const
    {
        return kind == MarketSell ? m_ownSellOffers : m_ownBuyOffers;
    }
    const MarketHistoryList &History() const { return m_history; }
    std::uint16_t Page() const { return m_page; }
    std::uint16_t PageCount() const { return m_pageCount; }
    bool OfferItemAccepted() const { return m_offerItemAccepted; }

private:
    MarketOfferList m_sellOffers, m_buyOffers;
    MarketOfferList m_ownSellOffers, m_ownBuyOffers;
    MarketHistoryList m_history;
    std::uint16_t m_page = 0;
    std::uint16_t m_pageCount = 0;
    bool m_offerItemAccepted = false;
};
