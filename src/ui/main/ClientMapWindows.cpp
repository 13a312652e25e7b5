#include "ui/main/ClientMapWindows.h"

#include "ui/dialogs/houses/dlg_house.h"
#include "ui/dialogs/houses/dlg_house_manage.h"
#include "ui/main/MainWindow.h"

ClientMapWindows::ClientMapWindows(MainWindow &main) : m_main(main) {}

void ClientMapWindows::StartWalkAnimation(std::uint8_t direction, int durationMs)
{
    m_main.StartWalkAnimation(direction, durationMs);
}

void ClientMapWindows::StopWalkAnimation() { m_main.StopWalkAnimation(); }

void ClientMapWindows::RefreshHousePreviews()
{
    if (dlg_house *house = dlg_house::Current())
        house->RefreshPreview();
    if (dlg_house_manage *manage = dlg_house_manage::Current())
        manage->DrawPreview(manage->GetCurrentHouse());
}
