// Entering a world and leaving it.
#include "net/GameConnection.h"

void GameConnection::RouteWorldMessages(MessageRoutes &routes)
{
    routes.Pending(0x07, "ParseKeyExchange");
    routes.Pending(0x08, "world login result");
    routes.Pending(0x09, "ParseLogoutResult");
    routes.Pending(0x12, "login queue position");
    routes.Pending(0x13, "login queue passed");
    routes.Pending(0x14, "ParseWorldEntered");
    routes.Pending(0x20, "ParseSessionStart");
    routes.Pending(0x21, "ping");
}
