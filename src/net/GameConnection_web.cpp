// Web form requests.
#include "net/GameConnection.h"

void GameConnection::RouteWebMessages(MessageRoutes &routes)
{
    routes.Pending(0x6d, "ParseDeviceAuthorization");
}
