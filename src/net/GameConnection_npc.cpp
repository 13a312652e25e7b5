// NPCs.
#include "net/GameConnection.h"

void GameConnection::RouteNpcMessages(MessageRoutes &routes)
{
    routes.Pending(0xe0, "ParseCloseServerDialogs");
    routes.Pending(0xe1, "ParseNpcTalk");
    routes.Pending(0xe2, "ParseNpcTrade");
    routes.Pending(0xe3, "ParseNpcTradeOwnedCounts");
    routes.Pending(0xe9, "ParseVocationNpc");
}
