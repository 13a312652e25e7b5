/*
 * Carries container, trade and depot changes to the windows that draw them. Show and hide calls go
 * to the window manager without a check, and container slot updates go to the main window. Trade
 * and depot contents go straight to the window through the manager's pointer and are dropped when
 * it is null. The depot window therefore has to exist before it is opened, filled or paged, or
 * those calls have no effect.
 */
#include "ui/main/ClientContainerWindows.h"

#include "ui/dialogs/items/dlg_depot.h"
#include "ui/dialogs/items/dlg_exchange.h"
#include "ui/dialogs/login/dlg_dead.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"

ClientContainerWindows::ClientContainerWindows(MainWindow &main) : m_main(main) {}

void ClientContainerWindows::ShowContainer(std::uint8_t location, bool show)
{
    m_main.Windows().ShowContainer(location, show);
}

void ClientContainerWindows::ShowCorpse(bool show) { m_main.Windows().ShowCorpse(show); }

void ClientContainerWindows::ShowTileContainer(bool show) { m_main.Windows().ShowTileContainer(show); }

void ClientContainerWindows::UpdateContainerSlot(std::uint8_t location, std::uint8_t slot)
{
    m_main.UpdateContainerSlot(location, slot);
}

void ClientContainerWindows::SetOwnItem(const std::shared_ptr<Item> &item, std::uint8_t slot)
{
    // Without a trade window the item is dropped, not kept for a later one.
    if (dlg_exchange *exchange = m_main.Windows().exchangeWindow)
        exchange->SetOwnItem(item, slot);
}

void ClientContainerWindows::SetPartnerItem(const std::shared_ptr<Item> &item, std::uint8_t slot)
{
    if (dlg_exchange *exchange = m_main.Windows().exchangeWindow)
        exchange->SetPartnerItem(item, slot);
}

void ClientContainerWindows::ShowDepot(bool show, bool activate) { m_main.Windows().ShowDepot(show, activate); }

void ClientContainerWindows::OpenDepot(std::uint32_t creatureId, std::uint32_t imageId, const QString &title,
                                       std::uint32_t used, std::uint32_t capacity)
{
    // Only fills a window that is already there; it does not call ShowDepot itself.
    if (dlg_depot *depot = m_main.Windows().depotWindow)
        depot->Open(creatureId, imageId, title, used, capacity);
}

void ClientContainerWindows::InsertDepotItem(const std::shared_ptr<Item> &item, std::uint32_t position)
{
    if (dlg_depot *depot = m_main.Windows().depotWindow)
        depot->InsertItem(item, position);
}

void ClientContainerWindows::RemoveDepotItem(std::uint32_t itemType, std::uint32_t position)
{
    if (dlg_depot *depot = m_main.Windows().depotWindow)
        depot->RemoveItem(itemType, position);
}

void ClientContainerWindows::UpdateDepotItem(const std::shared_ptr<Item> &item, std::uint32_t position)
{
    if (dlg_depot *depot = m_main.Windows().depotWindow)
        depot->UpdateItem(item, position);
}

void ClientContainerWindows::SetDepotCapacity(std::uint32_t used, std::uint32_t capacity)
{
    if (dlg_depot *depot = m_main.Windows().depotWindow)
        depot->SetCapacity(used, capacity);
}

void ClientContainerWindows::SetDepotPageCount(std::uint16_t count)
{
    if (dlg_depot *depot = m_main.Windows().depotWindow)
        depot->SetPageCount(count);
}

void ClientContainerWindows::SetDepotPage(std::uint16_t current, std::uint16_t count,
                                          const std::vector<std::shared_ptr<Item>> &items)
{
    if (dlg_depot *depot = m_main.Windows().depotWindow)
        depot->SetPage(current, count, items);
}

void ClientContainerWindows::RedrawDepotPage(std::uint16_t count)
{
    // Changes the page count but keeps the page: the window's own current page and items are read
    // back and handed to SetPage again. SetDepotPageCount passes the count alone.
    if (dlg_depot *depot = m_main.Windows().depotWindow)
        depot->SetPage(depot->GetCurrentPage(), count, depot->GetPageItems());
}
