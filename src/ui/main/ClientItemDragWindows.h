#pragma once
// The end of an item drag as the popups see it: the dragged item's picture
// and the amount chooser. Registered while it exists; the window manager
// owns it. User-interface thread only.

#include "core/ItemDragWindows.h"

class WindowManager;

class ClientItemDragWindows : public ItemDragWindows
{
public:
    explicit ClientItemDragWindows(WindowManager &windows);

    void HideMouseItem() override;
    bool OpenMoveItems(uint32_t itemType, uint8_t count) override;

private:
    WindowManager &m_windows;
};
