#pragma once
// The market and store windows as their messages' test sees them: every
// call recorded as one line. An offer reads "id,type,item type:count,
// seller,amount,price,time"; a history line "type,amount,price,time,kind".

#include "data/Item.h"
#include "net/MarketWindows.h"
#include "net/StoreWindows.h"

#include <QStringList>

class RecordingMarketWindows : public MarketWindows, public StoreWindows
{
public:
    QStringList calls;

    static QString Describe(const MarketOfferList &offers)
    {
        QStringList out;
        for (const auto &o : offers)
            out << QStringLiteral("%1,%2,%3:%4,%5,%6,%7,%8")
                       .arg(o->offerId)
                       .arg(o->itemTypeId)
                       .arg(o->item ? o->item->GetTypeId() : 0)
                       .arg(o->item ? o->item->GetCount() : 0)
                       .arg(o->sellerName)
                       .arg(o->amount)
                       .arg(o->unitPrice)
                       .arg(o->offerTime);
        return out.join(QLatin1Char(' '));
    }

    void OpenMarket(std::uint32_t value, const QString &text) override
    {
        calls << QStringLiteral("open %1|%2").arg(value).arg(text);
    }
    void SetMarketOffers(std::uint8_t kind, std::uint16_t page, std::uint16_t pageCount,
                         const MarketOfferList &offers) override
    {
        calls << QStringLiteral("offers %1|%2|%3|%4").arg(kind).arg(page).arg(pageCount).arg(Describe(offers));
    }
    void SetMarketOwnOffers(std::uint8_t kind, const MarketOfferList &offers) override
    {
        calls << QStringLiteral("own %1|%2").arg(kind).arg(Describe(offers));
    }
    void SetMarketHistory(const MarketHistoryList &history) override
    {
        QStringList out;
        for (const auto &h : history)
            out << QStringLiteral("%1,%2,%3,%4,%5").arg(h->itemTypeId).arg(h->amount).arg(h->unitPrice).arg(h->timeMs).arg(h->kind);
        calls << QStringLiteral("history %1").arg(out.join(QLatin1Char(' ')));
    }
    void RemoveMarketOwnOffer(std::uint32_t offerId) override { calls << QStringLiteral("removed %1").arg(offerId); }
    void AcceptMarketOfferItem() override { calls << QStringLiteral("accept item"); }
    void ClearMarketOfferItem() override { calls << QStringLiteral("clear item"); }

    void OpenStoreCatalogue(const StoreCategoryList &categories, const StoreItemList &items,
                            const StoreOutfitList &outfits) override
    {
        QStringList c, i, o;
        for (const auto &x : categories)
            c << QStringLiteral("%1,%2,%3,%4").arg(x->id).arg(x->second).arg(x->nameTextId).arg(x->further);
        for (const auto &x : items)
            i << QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8")
                     .arg(x->offerId)
                     .arg(x->itemTypeId)
                     .arg(x->amount)
                     .arg(x->tooltipTextId)
                     .arg(x->categoryId)
                     .arg(x->crystalsOnly)
                     .arg(x->price)
                     .arg(x->noteTextId);
        for (const auto &x : outfits)
            o << QStringLiteral("%1,%2,%3,%4").arg(x->itemTypeId).arg(x->maleLook).arg(x->femaleLook).arg(x->flag);
        calls << QStringLiteral("catalogue %1|%2|%3").arg(c.join(' '), i.join(' '), o.join(' '));
    }
    void OpenStoreRewards(const GiftItemList &rewards) override
    {
        QStringList out;
        for (const auto &g : rewards)
            out << QStringLiteral("%1,%2,%3,%4").arg(g->firstId).arg(g->itemTypeId).arg(g->tooltipTextId).arg(g->value);
        calls << QStringLiteral("rewards %1").arg(out.join(QLatin1Char(' ')));
    }
    void OpenStoreHistory(const HistoricItemList &history) override
    {
        QStringList out;
        for (const auto &h : history)
            out << QStringLiteral("%1,%2,%3").arg(h->itemTypeId).arg(h->value).arg(h->timeSeconds, 0, 'f', 1);
        calls << QStringLiteral("store history %1").arg(out.join(QLatin1Char(' ')));
    }
    void SetStoreOfferPrice(std::uint32_t offerId, std::uint32_t price) override
    {
        calls << QStringLiteral("price %1|%2").arg(offerId).arg(price);
    }
    void UpdateStoreBalance() override { calls << QStringLiteral("balance"); }
};
