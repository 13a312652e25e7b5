#pragma once
// How an item cell of any window answers a tool-tip event: the host's item
// tooltip at the event's place.

#include <memory>

class Item;
class QEvent;

// For an item and a window host, shows the item's tooltip at the global
// position of toolTip (a QHelpEvent) for that owner; true when shown.
bool ShowItemTooltipAt(const QEvent *toolTip, int owner, const std::shared_ptr<Item> &item);
