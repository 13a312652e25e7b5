#include "ui/dialogs/trade/dlg_store.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_store::dlg_store(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_store"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_store::~dlg_store() = default;

void dlg_store::SetCatalogue(const StoreCategoryList &categories, const StoreItemList &items,
                             const StoreOutfitList &outfits)
{
    m_categories = categories;
    m_items = items;
    m_outfits = outfits;
}

void dlg_store::SetRewards(const GiftItemList &rewards) { m_rewards = rewards; }

void dlg_store::SetHistory(const HistoricItemList &history) { m_history = history; }

void dlg_store::SetOfferPrice(std::uint32_t offerId, std::uint32_t price)
{
    for (const auto &item : m_items) {
        if (item->offerId == offerId)
            item->price = price;
    }
}
