#pragma once
// The end of an item drag as the popups see it: the dragged item's picture
// and the amount chooser, each used only once it exists. Registered while it
// exists; the window manager owns it. User-interface thread only.

#include "core/ItemDragWindows.h"

class ClientItemDragWindows : public ItemDragWindows
{
public:
    ClientItemDragWindows();

    void HideMouseItem() override;
    bool OpenMoveItems(uint32_t itemType, uint8_t count) override;
};
