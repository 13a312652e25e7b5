/*
 * Hides the dragged picture and opens the amount chooser, reporting whether the chooser could be
 * opened.
 */
#include "ui/main/ClientItemDragWindows.h"

#include "ui/dialogs/popups/dlg_mouse_item.h"
#include "ui/dialogs/popups/dlg_move_items.h"
#include "ui/main/WindowManager.h"

ClientItemDragWindows::ClientItemDragWindows(WindowManager &windows) : m_windows(windows) {}

void ClientItemDragWindows::HideMouseItem()
{
    if (m_windows.mouseItemWindow)
        m_windows.mouseItemWindow->hide();
}

bool ClientItemDragWindows::OpenMoveItems(uint32_t itemType, uint8_t count)
{
    // Shown without activation first, so that the pointer can be checked and the window filled
    // before it is activated.
    m_windows.ShowMoveItems(true, false);
    if (!m_windows.moveItemsWindow)
        return false;
    m_windows.moveItemsWindow->Open(itemType, count);
    m_windows.ShowMoveItems(true, true);
    return true;
}
