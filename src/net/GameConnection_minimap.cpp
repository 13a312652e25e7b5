// Minimap, bestiary and trackers.
#include "net/GameConnection.h"

void GameConnection::RouteMinimapMessages(MessageRoutes &routes)
{
    routes.Pending(0x34, "ParseAddMapMark");
    routes.Pending(0x35, "ParseRemoveMapMark");
    routes.Pending(0x69, "ParseLootTrackerList");
    routes.Pending(0x6a, "ParseLootIgnoreFlag");
    routes.Pending(0x6c, "ParseLootTrackFlag");
    routes.Pending(0x6e, "ParseBestiaryUpdate");
    routes.Pending(0x97, "ParseShowMap");
    routes.Pending(0x98, "ParseClearMinimapArea");
}
