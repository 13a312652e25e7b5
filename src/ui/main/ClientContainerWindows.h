#pragma once
// The container, loot and depot messages' calls to the container windows,
// the loot window, the trade grids, the death window and the depot window.
// Registered while it exists; the window manager owns it. User-interface
// thread only.

#include "net/ContainerWindows.h"

class MainWindow;

class ClientContainerWindows : public ContainerWindows
{
public:
    explicit ClientContainerWindows(MainWindow &main);

    void ShowContainer(std::uint8_t location, bool show) override;
    void ShowCorpse(bool show) override;
    void ShowTileContainer(bool show) override;
    void UpdateContainerSlot(std::uint8_t location, std::uint8_t slot) override;
    void SetOwnItem(const std::shared_ptr<Item> &item, std::uint8_t slot) override;
    void SetPartnerItem(const std::shared_ptr<Item> &item, std::uint8_t slot) override;
    void ShowDepot(bool show, bool activate) override;
    void OpenDepot(std::uint32_t creatureId, std::uint32_t imageId, const QString &title, std::uint32_t used,
                   std::uint32_t capacity) override;
    void InsertDepotItem(const std::shared_ptr<Item> &item, std::uint32_t position) override;
    void RemoveDepotItem(std::uint32_t itemType, std::uint32_t position) override;
    void UpdateDepotItem(const std::shared_ptr<Item> &item, std::uint32_t position) override;
    void SetDepotCapacity(std::uint32_t used, std::uint32_t capacity) override;
    void SetDepotPageCount(std::uint16_t count) override;
    void SetDepotPage(std::uint16_t current, std::uint16_t count,
                      const std::vector<std::shared_ptr<Item>> &items) override;
    void RedrawDepotPage(std::uint16_t count) override;

private:
    MainWindow &m_main;
};
