#include "ui/dialogs/houses/ClientHouseWindows.h"

#include "ui/dialogs/houses/dlg_house.h"
#include "ui/dialogs/houses/dlg_house_door_manage.h"
#include "ui/dialogs/houses/dlg_house_enter.h"
#include "ui/dialogs/houses/dlg_house_manage.h"
#include "ui/dialogs/houses/dlg_house_transfer.h"
#include "ui/dialogs/houses/dlg_house_upgrade.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"

ClientHouseWindows::ClientHouseWindows(MainWindow &main) : m_main(main) {}

void ClientHouseWindows::OpenHouseList(std::uint8_t flag, std::uint32_t houseId, const HouseMap &houses)
{
    WindowManager &windows = m_main.Windows();
    windows.ShowHouse(true, false);
    if (dlg_house *list = windows.houseWindow)
        list->SetHouses(houses, flag, houseId);
    windows.ShowHouse(true, true);
}

void ClientHouseWindows::OpenHouseManage(const HouseManageInfo &house)
{
    WindowManager &windows = m_main.Windows();
    windows.ShowHouseManage(true, false);
    if (dlg_house_manage *manage = windows.houseManageWindow)
        manage->SetHouse(house, house.names);
    windows.ShowHouseManage(true, true);
}

void ClientHouseWindows::OpenHouseEnter(std::uint32_t firstValue, const QString &caption, const QString &owner,
                                        std::uint32_t ownHouseId, const QList<HouseEnterInfo> &entries)
{
    WindowManager &windows = m_main.Windows();
    windows.ShowHouseEnter(true, false);
    if (dlg_house_enter *enter = windows.houseEnterWindow) {
        enter->SetOwnHouse(firstValue, caption, owner, ownHouseId);
        enter->SetHouses(entries);
    }
    windows.ShowHouseEnter(true, true);
}

void ClientHouseWindows::OpenHouseDoorManage(const QMap<QString, bool> &names)
{
    WindowManager &windows = m_main.Windows();
    windows.ShowHouseDoorManage(true, false);
    if (dlg_house_door_manage *door = windows.houseDoorManageWindow)
        door->SetNames(names);
    windows.ShowHouseDoorManage(true, true);
}

void ClientHouseWindows::OpenHouseTransfer(const HouseTransferInfo &info)
{
    WindowManager &windows = m_main.Windows();
    windows.ShowHouseTransfer(true, false);
    if (dlg_house_transfer *transfer = windows.houseTransferWindow)
        transfer->SetInfo(info);
    windows.ShowHouseTransfer(true, true);
}

void ClientHouseWindows::OpenHouseUpgrade(std::uint8_t level, std::uint8_t maximum,
                                          const QMap<std::uint32_t, std::uint32_t> &needed)
{
    WindowManager &windows = m_main.Windows();
    windows.ShowHouseUpgrade(true, false);
    if (dlg_house_upgrade *upgrade = windows.houseUpgradeWindow) {
        upgrade->SetState(level, maximum, needed);
        upgrade->Rebuild();
    }
    windows.ShowHouseUpgrade(true, true);
}
