#pragma once
// What ending an item drag asks of the popups: the picture that follows the
// pointer goes away, and a stack dropped with Control asks for an amount
// first. Registered as core/GameStateWindows.h tells. User-interface thread
// only.

#include "base/Registered.h"

#include <cstdint>

class ItemDragWindows : public Registered<ItemDragWindows>
{
public:
    virtual ~ItemDragWindows() = default;

    // dlg_mouse_item hidden: the dragged item's picture is gone.
    virtual void HideMouseItem() = 0;
    // WindowManager::ShowMoveItems and dlg_move_items::Open with the item
    // type and the stack's count: the chooser ends the drag later (its
    // choice completes it, closing it cancels it). False when there is no
    // chooser to take it.
    virtual bool OpenMoveItems(uint32_t itemType, uint8_t count) = 0;
};
