#pragma once
// How an item cell of any window answers a tool-tip event: the host's item
// tooltip at the event's place.

#include <memory>

class Item;
class QEvent;
class QPoint;

// For an item and a window host, shows the item's tooltip at the global
// position of toolTip (a QHelpEvent) for that owner; true when shown.
bool ShowItemTooltipAt(const QEvent *toolTip, int owner, const std::shared_ptr<Item> &item);

// The tooltip armed with `armed` at anchor, while still shown for it,
// follows what the cell holds now: the new item, or none for an emptied
// cell; `armed` then names what it shows.
void FollowItemTooltip(std::weak_ptr<Item> &armed, const std::shared_ptr<Item> &now, const QPoint &anchor, int owner);
