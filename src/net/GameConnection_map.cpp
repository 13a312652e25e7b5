// Map, tiles and items.
#include "net/GameConnection.h"

void GameConnection::RouteMapMessages(MessageRoutes &routes)
{
    routes.Pending(0x2c, "tile countdown");
    routes.Pending(0x2d, "ParseTileItemHighlight");
    routes.Pending(0x30, "ParseMapDescription");
    routes.Pending(0x70, "ParseTileAddItem");
    routes.Pending(0x71, "remove a tile item");
    routes.Pending(0x72, "ParseTileUpdateItem");
    routes.Pending(0x90, "ParseTileGroupItems");
    routes.Pending(0x93, "ParseScreenItem");
    routes.Pending(0x96, "ParseAreaPreview");
}
