// Store.
#include "net/GameConnection.h"

void GameConnection::RouteStoreMessages(MessageRoutes &routes)
{
    routes.Pending(0x63, "ParseStoreRewards");
    routes.Pending(0x64, "ParseStoreHistory");
    routes.Pending(0x68, "ParseStoreOfferPrice");
    routes.Pending(0xef, "ParseStoreCatalogue");
}
