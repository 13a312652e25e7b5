// Exchange, mail and items inside.
#include "net/GameConnection.h"

void GameConnection::RouteExchangeMessages(MessageRoutes &routes)
{
    routes.Pending(0xb7, "trade opened");
    routes.Pending(0xb8, "partner's offer");
    routes.Pending(0xb9, "trade closed");
    routes.Pending(0xba, "ParseItemsInside");
    routes.Pending(0xd6, "show the items-inside window");
    routes.Pending(0xed, "ParseMail");
}
