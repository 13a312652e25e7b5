#pragma once
// How an item cell of any window answers a tool-tip event: the host's item
// tooltip at the event's place.

#include <QPoint>

#include <memory>

class Item;
class QEvent;

// For an item and a window host, shows the item's tooltip at the global
// position of toolTip (a QHelpEvent) for that owner; true when shown.
bool ShowItemTooltipAt(const QEvent *toolTip, int owner, const std::shared_ptr<Item> &item);

// The tooltip armed with `armed` at anchor, while still shown for it,
// follows what the cell holds now: the new item, or none for an emptied
// cell; `armed` then names what it shows.
void FollowItemTooltip(std::weak_ptr<Item> &armed, const std::shared_ptr<Item> &now, const QPoint &anchor, int owner);

// The item tooltip of one cell that shows one item: shown for the cell's
// item, it then follows what the cell shows.
class CellItemTooltip
{
public:
    explicit CellItemTooltip(int owner) : m_owner(owner) {}
    // Answers the cell's tool-tip event for item; true when shown.
    bool Show(const QEvent *toolTip, const std::shared_ptr<Item> &item);
    // The cell shows now in place of before: a tooltip it showed for before
    // follows.
    void Follow(const std::shared_ptr<Item> &before, const std::shared_ptr<Item> &now);

private:
    int m_owner;
    std::weak_ptr<Item> m_armed;
    QPoint m_anchor;
};
