#pragma once
// The store (window 50). Made on first show and deleted when hidden by the
// main window's window manager. It keeps the catalogue, the rewards and the
// history the store messages gave it.

#include "net/StoreRecords.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class dlg_store : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_store(QWidget *parent = nullptr);
    ~dlg_store() override;

    void SetCatalogue(const StoreCategoryList &categories, const StoreItemList &items,
                      const StoreOutfitList &outfits);
    void SetRewards(const GiftItemList &rewards);
    void SetHistory(const HistoricItemList &history);
    // The offer with that id takes the price; unknown ids change nothing.
    void SetOfferPrice(std::uint32_t offerId, std::uint32_t price);

    const StoreCategoryList &Categories() const { return m_categories; }
    const StoreItemList &Items() const { return m_items; }
    const StoreOutfitList &Outfits() const { return m_outfits; }
    const GiftItemList &Rewards() const { return m_rewards; }
    const HistoricItemList &History() const { return m_history; }

private:
    StoreCategoryList m_categories;
    StoreItemList m_items;
    StoreOutfitList m_outfits;
    GiftItemList m_rewards;
    HistoricItemList m_history;
};
