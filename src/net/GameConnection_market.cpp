// Market, and the two account windows the server opens from its block.
#include "net/GameConnection.h"

#include "net/AccountWindows.h"

void GameConnection::RouteMarketMessages(MessageRoutes &routes)
{
    routes.Pending(0xc0, "ParseMarketOffers");
    routes.Pending(0xc9, "ParseMarketOffers");
    routes.Pending(0xc1, "ParseMarketItemAnswer");
    routes.Pending(0xc2, "ParseMarketOwnOffers");
    routes.Pending(0xca, "ParseMarketOwnOffers");
    routes.Pending(0xc3, "ParseMarketHistory");
    routes.Pending(0xc4, "ParseMarketOfferRemoved");
    routes.Parse<&GameConnection::ParseOpenGoldTransfer>(0xc5, "ParseOpenGoldTransfer");
    routes.Parse<&GameConnection::ParseOpenChangeName>(0xc6, "ParseOpenChangeName");
    routes.Pending(0xee, "ParseMarketOpen");
}

void GameConnection::ParseOpenGoldTransfer(const MessagePtr &)
{
    if (AccountWindows *windows = AccountWindows::Instance())
        windows->ShowGoldTransfer();
}

void GameConnection::ParseOpenChangeName(const MessagePtr &)
{
    if (AccountWindows *windows = AccountWindows::Instance())
        windows->ShowChangeName();
}
