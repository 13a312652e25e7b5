/*
 * Stands in for the container windows and turns each call into a line of text: a word for the
 * call, then its arguments separated by spaces. Nearly all overrides go through Note, those
 * carrying an item through Cell first, and the lines land in one list in call order. Nothing here
 * empties that list, so a test compares or clears it between steps.
 */
#pragma once
// The container, loot and depot windows as a test sees them: every call
// recorded as one line, for as long as the fake lives.

#include "data/Item.h"
#include "net/ContainerWindows.h"

#include <QStringList>

class RecordingContainerWindows : public ContainerWindows
{
public:
    QStringList calls;
    std::vector<std::shared_ptr<Item>> depotItems;  // of the last page set
    std::shared_ptr<Item> lastItem;                 // of the last call with an item

    void ShowContainer(std::uint8_t location, bool show) override { Note("show", location, show); }
    void ShowCorpse(bool show) override { Note("corpse", show); }
    void ShowTileContainer(bool show) override { Note("tile", show); }
    void UpdateContainerSlot(std::uint8_t location, std::uint8_t slot) override { Note("slot", location, slot); }
    void SetOwnItem(const std::shared_ptr<Item> &item, std::uint8_t slot) override { Cell("own", item, slot); }
    void SetPartnerItem(const std::shared_ptr<Item> &item, std::uint8_t slot) override
    {
        Cell("partner", item, slot);
    }
    void ShowDepot(bool show, bool activate) override { Note("depot", show, activate); }
    void OpenDepot(std::uint32_t creatureId, std::uint32_t imageId, const QString &title, std::uint32_t used,
                   std::uint32_t capacity) override
    {
        calls << QStringLiteral("open %1 %2 %3 %4 %5").arg(creatureId).arg(imageId).arg(title).arg(used).arg(capacity);
    }
    void InsertDepotItem(const std::shared_ptr<Item> &item, std::uint32_t position) override
    {
        Cell("insert", item, position);
    }
    // Only a type number arrives here, so lastItem still holds the item of an earlier call.
    void RemoveDepotItem(std::uint32_t itemType, std::uint32_t position) override
    {
        Note("remove", itemType, position);
    }
    void UpdateDepotItem(const std::shared_ptr<Item> &item, std::uint32_t position) override
    {
        Cell("update", item, position);
    }
    void SetDepotCapacity(std::uint32_t used, std::uint32_t capacity) override { Note("capacity", used, capacity); }
    void SetDepotPageCount(std::uint16_t count) override { Note("pages", count); }
    void SetDepotPage(std::uint16_t current, std::uint16_t count,
                      const std::vector<std::shared_ptr<Item>> &items) override
    {
        // The line gives just the number of items; the pointers are kept here so that a test can
        // look at the items themselves. They are shared, so later changes to an item show through
        // them.
        depotItems = items;
        Note("page", current, count, std::uint32_t(items.size()));
    }
    void RedrawDepotPage(std::uint16_t count) override { Note("redraw", count); }

private:
    // The fold appends the values from left to right. Flags and bytes are promoted to int and come
    // out as digits: ShowContainer(3, true) gives "show 3 1".
    template <typename... Values>
    void Note(const char *what, Values... values)
    {
        QString line = QLatin1String(what);
        ((line += QLatin1Char(' ') + QString::number(values)), ...);
        calls << line;
    }
    // The place is written before the item, the reverse of the overrides' parameters: type 100,
    // count 5 in slot 2 gives "own 2 100 5". A null item gives "own 2 0 0" and also resets
    // lastItem to null.
    void Cell(const char *what, const std::shared_ptr<Item> &item, std::uint32_t where)
    {
        lastItem = item;
        Note(what, where, item ? item->GetTypeId() : 0u, item ? item->GetCount() : 0);
    }
};
