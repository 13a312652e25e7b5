#pragma once
// The house messages' calls, on the window manager and the house windows:
// opening in three steps (shown without activation, filled, shown
// activated). The window manager owns it; it is registered while it exists.
// User-interface thread only.

#include "net/HouseWindows.h"

class GameWindowHost;

class ClientHouseWindows : public HouseWindows
{
public:
    explicit ClientHouseWindows(GameWindowHost &host);

    void OpenHouseList(std::uint8_t flag, std::uint32_t houseId, const HouseMap &houses) override;
    void OpenHouseManage(const HouseManageInfo &house) override;
    void OpenHouseEnter(std::uint32_t firstValue, const QString &caption, const QString &owner,
                        std::uint32_t ownHouseId, const QList<HouseEnterInfo> &entries) override;
    void OpenHouseDoorManage(const QMap<QString, bool> &names) override;
    void OpenHouseTransfer(const HouseTransferInfo &info) override;
    void OpenHouseUpgrade(std::uint8_t level, std::uint8_t maximum,
                          const QMap<std::uint32_t, std::uint32_t> &needed) override;

private:
    GameWindowHost &m_host;
};
