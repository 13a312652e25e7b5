#pragma once
// What the house messages tell the windows: the house list, the own house,
// the enter list, the door access list, a transfer and the upgrade state.
// Each opens its window in three steps (shown without activation, filled,
// shown activated). Registered as core/GameStateWindows.h tells.
// User-interface thread only.

#include "base/Registered.h"
#include "net/HouseInfo.h"

class HouseWindows : public Registered<HouseWindows>
{
public:
    virtual ~HouseWindows() = default;

    // WindowManager::ShowHouse, dlg_house::SetHouses.
    virtual void OpenHouseList(std::uint8_t flag, std::uint32_t houseId, const HouseMap &houses) = 0;
    // WindowManager::ShowHouseManage, dlg_house_manage::SetHouse.
    virtual void OpenHouseManage(const HouseManageInfo &house) = 0;
    // WindowManager::ShowHouseEnter, dlg_house_enter::SetOwnHouse and
    // SetHouses. The first value is kept unused; the own house id (0 for
    // none) is what the own-house button sends.
    virtual void OpenHouseEnter(std::uint32_t firstValue, const QString &caption, const QString &owner,
                                std::uint32_t ownHouseId, const QList<HouseEnterInfo> &entries) = 0;
    // WindowManager::ShowHouseDoorManage, dlg_house_door_manage::SetNames.
    virtual void OpenHouseDoorManage(const QMap<QString, bool> &names) = 0;
    // WindowManager::ShowHouseTransfer, dlg_house_transfer::SetInfo.
    virtual void OpenHouseTransfer(const HouseTransferInfo &info) = 0;
    // WindowManager::ShowHouseUpgrade, dlg_house_upgrade::SetState and
    // Rebuild; needed items by item type.
    virtual void OpenHouseUpgrade(std::uint8_t level, std::uint8_t maximum,
                                  const QMap<std::uint32_t, std::uint32_t> &needed) = 0;
};
