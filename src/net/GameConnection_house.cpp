// Houses.
#include "net/GameConnection.h"

void GameConnection::RouteHouseMessages(MessageRoutes &routes)
{
    routes.Pending(0xd4, "ParseHouseList");
    routes.Pending(0xd5, "ParseHouseManage");
    routes.Pending(0xd9, "ParseHouseTransfer");
    routes.Pending(0xda, "ParseHouseEnter");
    routes.Pending(0xdb, "ParseHouseDoorManage");
    routes.Pending(0xdc, "ParseHouseUpgrade");
}
