// Login, world list and characters.
#include "net/GameConnection.h"

void GameConnection::RouteLoginMessages(MessageRoutes &routes)
{
    routes.Pending(0x01, "ParseServerList");
    routes.Pending(0x02, "ParseCharacterList");
    routes.Pending(0x03, "ParseCharacterCreated");
    routes.Pending(0xff, "character request error");
}
