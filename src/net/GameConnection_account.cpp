// Account and notice messages.
#include "net/GameConnection.h"

void GameConnection::RouteAccountMessages(MessageRoutes &routes)
{
    routes.Pending(0x05, "ParseErrorMessage");
    routes.Pending(0x16, "ParseQuestion");
    routes.Pending(0x62, "human check start");
    routes.Pending(0x67, "human check countdown");
    routes.Pending(0xaf, "ParseDeathWindow");
    routes.Pending(0xc7, "ParseTransferServerList");
    routes.Pending(0xc8, "server transfer error");
}
