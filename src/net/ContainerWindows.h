#pragma once
// What the container, loot and depot messages tell the windows: container
// windows shown, hidden and repainted, the cells of the trade grids and the
// depot window's page of items. Registered as
// core/GameStateWindows.h tells. Every call is made whether or not its
// window exists: a missing window takes nothing. User-interface thread only.

#include "base/Registered.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class Item;

class ContainerWindows : public Registered<ContainerWindows>
{
public:
    virtual ~ContainerWindows() = default;

    // WindowManager::ShowContainer: locations 0..6 a container window, 7
    // the loot window; show rebuilds it first, hide keeps the container.
    virtual void ShowContainer(std::uint8_t location, bool show) = 0;
    // WindowManager::ShowCorpse and ShowTileContainer: hiding also drops
    // container 7, or 6.
    virtual void ShowCorpse(bool show) = 0;
    virtual void ShowTileContainer(bool show) = 0;
    // MainWindow::UpdateContainerSlot: one cell of 0..6 repainted, the loot
    // window (7) rebuilt.
    virtual void UpdateContainerSlot(std::uint8_t location, std::uint8_t slot) = 0;
    // dlg_exchange::SetOwnItem and SetPartnerItem; an empty item clears.
    virtual void SetOwnItem(const std::shared_ptr<Item> &item, std::uint8_t slot) = 0;
    virtual void SetPartnerItem(const std::shared_ptr<Item> &item, std::uint8_t slot) = 0;

    // WindowManager::ShowDepot, then the dlg_depot calls of the same names.
    virtual void ShowDepot(bool show, bool activate) = 0;
    virtual void OpenDepot(std::uint32_t creatureId, std::uint32_t imageId, const QString &title, std::uint32_t used,
                           std::uint32_t capacity) = 0;
    virtual void InsertDepotItem(const std::shared_ptr<Item> &item, std::uint32_t position) = 0;
    virtual void RemoveDepotItem(std::uint32_t itemType, std::uint32_t position) = 0;
    virtual void UpdateDepotItem(const std::shared_ptr<Item> &item, std::uint32_t position) = 0;
    virtual void SetDepotCapacity(std::uint32_t used, std::uint32_t capacity) = 0;
    virtual void SetDepotPageCount(std::uint16_t count) = 0;
    virtual void SetDepotPage(std::uint16_t current, std::uint16_t count,
                              const std::vector<std::shared_ptr<Item>> &items) = 0;
    // dlg_depot::SetPage with the window's own current page and list.
    virtual void RedrawDepotPage(std::uint16_t count) = 0;
};
