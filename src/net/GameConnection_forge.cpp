// Forge.
#include "net/GameConnection.h"

void GameConnection::RouteForgeMessages(MessageRoutes &routes)
{
    routes.Pending(0x99, "queue state");
    routes.Pending(0x9a, "queue idle");
    routes.Pending(0x9b, "queue jobs");
    routes.Pending(0xbf, "forge time factors");
    routes.Pending(0xd0, "ParseForgeData");
    routes.Pending(0xd1, "forge progress result");
    routes.Pending(0xd2, "forge progress start");
}
