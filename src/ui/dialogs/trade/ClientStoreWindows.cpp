#include "ui/dialogs/trade/ClientStoreWindows.h"

#include "ui/dialogs/trade/dlg_store.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"

ClientStoreWindows::ClientStoreWindows(MainWindow &main) : m_main(main) {}

void ClientStoreWindows::OpenStoreCatalogue(const StoreCategoryList &categories, const StoreItemList &items,
                                            const StoreOutfitList &outfits)
{
    WindowManager &windows = m_main.Windows();
    windows.ShowStore(true, false);
    if (dlg_store *store = windows.storeWindow)
        store->SetCatalogue(categories, items, outfits);
    windows.ShowStore(true, true);
}

void ClientStoreWindows::OpenStoreRewards(const GiftItemList &rewards)
{
    WindowManager &windows = m_main.Windows();
    windows.ShowStore(true, true);
    if (dlg_store *store = windows.storeWindow)
        store->SetRewards(rewards);
}

void ClientStoreWindows::OpenStoreHistory(const HistoricItemList &history)
{
    WindowManager &windows = m_main.Windows();
    windows.ShowStore(true, true);
    if (dlg_store *store = windows.storeWindow)
        store->SetHistory(history);
}

void ClientStoreWindows::SetStoreOfferPrice(std::uint32_t offerId, std::uint32_t price)
{
    if (dlg_store *store = m_main.Windows().storeWindow)
        store->SetOfferPrice(offerId, price);
}

void ClientStoreWindows::UpdateStoreBalance()
{
    if (dlg_store *store = m_main.Windows().storeWindow)
        store->UpdateBalance();
}
