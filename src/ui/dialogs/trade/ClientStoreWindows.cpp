/*
 * Passes the store calls on to the store window held by the window manager. The catalogue, rewards
 * and history calls show the window themselves; price and balance updates reach it only if it
 * exists.
 */
#include "ui/dialogs/trade/ClientStoreWindows.h"

#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/trade/dlg_store.h"

ClientStoreWindows::ClientStoreWindows(GameWindowHost &host) : m_host(host) {}

void ClientStoreWindows::OpenStoreCatalogue(const StoreCategoryList &categories, const StoreItemList &items,
                                            const StoreOutfitList &outfits)
{
    GameWindowHost &windows = m_host;
    // The catalogue goes in between the two calls, so the window is activated with its contents
    // already set.
    windows.ShowWindow(WindowId::Store, true, false);
    if (dlg_store *store = windows.storeWindow)
        store->SetCatalogue(categories, items, outfits);
    windows.ShowWindow(WindowId::Store, true, true);
}

void ClientStoreWindows::OpenStoreRewards(const GiftItemList &rewards)
{
    GameWindowHost &windows = m_host;
    // Activated at once and filled afterwards, unlike the catalogue; the pointer must still be
    // read after this call.
    windows.ShowWindow(WindowId::Store, true, true);
    if (dlg_store *store = windows.storeWindow)
        store->SetRewards(rewards);
}

void ClientStoreWindows::OpenStoreHistory(const HistoricItemList &history)
{
    GameWindowHost &windows = m_host;
    windows.ShowWindow(WindowId::Store, true, true);
    if (dlg_store *store = windows.storeWindow)
        store->SetHistory(history);
}

void ClientStoreWindows::SetStoreOfferPrice(std::uint32_t offerId, std::uint32_t price)
{
    // A price for a store that has no window is dropped.
    if (dlg_store *store = m_host.storeWindow)
        store->SetOfferPrice(offerId, price);
}

void ClientStoreWindows::UpdateStoreBalance()
{
    if (dlg_store *store = m_host.storeWindow)
        store->UpdateBalance();
}
