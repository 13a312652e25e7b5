// Market.
#include "net/GameConnection.h"

void GameConnection::RouteMarketMessages(MessageRoutes &routes)
{
    routes.Pending(0xc0, "ParseMarketOffers");
    routes.Pending(0xc9, "ParseMarketOffers");
    routes.Pending(0xc1, "ParseMarketItemAnswer");
    routes.Pending(0xc2, "ParseMarketOwnOffers");
    routes.Pending(0xca, "ParseMarketOwnOffers");
    routes.Pending(0xc3, "ParseMarketHistory");
    routes.Pending(0xc4, "ParseMarketOfferRemoved");
    routes.Pending(0xc5, "ParseOpenGoldTransfer");
    routes.Pending(0xc6, "ParseOpenChangeName");
    routes.Pending(0xee, "ParseMarketOpen");
}
