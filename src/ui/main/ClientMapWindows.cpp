/*
 * Passes step animations to the main window and has the open house windows draw their previews
 * again.
 */
#include "ui/main/ClientMapWindows.h"

#include "ui/dialogs/houses/dlg_house.h"
#include "ui/dialogs/houses/dlg_house_manage.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"

ClientMapWindows::ClientMapWindows(MainWindow &main) : m_main(main) {}

void ClientMapWindows::StartWalkAnimation(std::uint8_t direction, int durationMs)
{
    m_main.StartWalkAnimation(direction, durationMs);
}

void ClientMapWindows::StopWalkAnimation() { m_main.StopWalkAnimation(); }

void ClientMapWindows::RefreshHousePreviews()
{
    const WindowManager &windows = m_main.Windows();
    if (dlg_house *house = windows.houseWindow)
        house->RefreshPreview();
    // The manage window can be open with no house set; GetHouse then returns null and there is
    // nothing to draw.
    if (dlg_house_manage *manage = windows.houseManageWindow)
        if (const HouseManageInfo *house = manage->GetHouse())
            manage->DrawPreview(*house);
}
