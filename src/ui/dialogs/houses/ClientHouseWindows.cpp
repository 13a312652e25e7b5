/*
 * Turns each house message into a filled window on screen. The methods share one order: ask the
 * host to show the window, read the host's pointer to it, hand over the message's data, then ask
 * the host to show it again with the last argument true. The pointer has to be read after the
 * first call, and a null one skips only the filling. The object holds nothing but a reference to
 * the host, which must outlive it.
 */
#include "ui/dialogs/houses/ClientHouseWindows.h"

#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/houses/dlg_house.h"
#include "ui/dialogs/houses/dlg_house_door_manage.h"
#include "ui/dialogs/houses/dlg_house_enter.h"
#include "ui/dialogs/houses/dlg_house_manage.h"
#include "ui/dialogs/houses/dlg_house_transfer.h"
#include "ui/dialogs/houses/dlg_house_upgrade.h"

ClientHouseWindows::ClientHouseWindows(GameWindowHost &host) : m_host(host) {}

void ClientHouseWindows::OpenHouseList(std::uint8_t flag, std::uint32_t houseId, const HouseMap &houses)
{
    GameWindowHost &windows = m_host;
    windows.ShowWindow(WindowId::House, true, false);
    // SetHouses takes the map first and then the flag and the id. Both numbers are unsigned
    // integers that convert silently, so swapping them would still compile.
    if (dlg_house *list = windows.houseWindow)
        list->SetHouses(houses, flag, houseId);
    windows.ShowWindow(WindowId::House, true, true);
}

void ClientHouseWindows::OpenHouseManage(const HouseManageInfo &house)
{
    GameWindowHost &windows = m_host;
    windows.ShowWindow(WindowId::HouseManage, true, false);
    // The names are part of the house record and are passed a second time on their own, so both
    // arguments describe the same message.
    if (dlg_house_manage *manage = windows.houseManageWindow)
        manage->SetHouse(house, house.names);
    windows.ShowWindow(WindowId::HouseManage, true, true);
}

void ClientHouseWindows::OpenHouseEnter(std::uint32_t firstValue, const QString &caption, const QString &owner,
                                        std::uint32_t ownHouseId, const QList<HouseEnterInfo> &entries)
{
    GameWindowHost &windows = m_host;
    windows.ShowWindow(WindowId::HouseEnter, true, false);
    if (dlg_house_enter *enter = windows.houseEnterWindow) {
        // Both calls belong before the activating show, so that the window is not brought forward
        // with only half of the message in it.
        enter->SetOwnHouse(firstValue, caption, owner, ownHouseId);
        enter->SetHouses(entries);
    }
    windows.ShowWindow(WindowId::HouseEnter, true, true);
}

void ClientHouseWindows::OpenHouseDoorManage(const QMap<QString, bool> &names)
{
    GameWindowHost &windows = m_host;
    windows.ShowWindow(WindowId::HouseDoorManage, true, false);
    if (dlg_house_door_manage *door = windows.houseDoorManageWindow)
        door->SetNames(names);
    windows.ShowWindow(WindowId::HouseDoorManage, true, true);
}

void ClientHouseWindows::OpenHouseTransfer(const HouseTransferInfo &info)
{
    GameWindowHost &windows = m_host;
    windows.ShowWindow(WindowId::HouseTransfer, true, false);
    if (dlg_house_transfer *transfer = windows.houseTransferWindow)
        transfer->SetInfo(info);
    windows.ShowWindow(WindowId::HouseTransfer, true, true);
}

void ClientHouseWindows::OpenHouseUpgrade(std::uint8_t level, std::uint8_t maximum,
                                          const QMap<std::uint32_t, std::uint32_t> &needed)
{
    GameWindowHost &windows = m_host;
    windows.ShowWindow(WindowId::HouseUpgrade, true, false);
    if (dlg_house_upgrade *upgrade = windows.houseUpgradeWindow) {
        // Rebuild takes no arguments and works from what the window already holds, so the state
        // has to be set first.
        upgrade->SetState(level, maximum, needed);
        upgrade->Rebuild();
    }
    windows.ShowWindow(WindowId::HouseUpgrade, true, true);
}
