// Quests, outfits, books and tutorials.
#include "net/GameConnection.h"

void GameConnection::SendQuestLogRequest() { SendOpcode(0xe6); }

void GameConnection::SendOutfitWindowRequest() { SendOpcode(0xe9); }

void GameConnection::RouteQuestMessages(MessageRoutes &routes)
{
    routes.Pending(0x60, "mission state");
    routes.Pending(0x65, "show an image");
    routes.Pending(0xd3, "ParseMissionsBoard");
    routes.Pending(0xe7, "ParseQuestLog");
    routes.Pending(0xe8, "ParseQuestDetails");
    routes.Pending(0xea, "ParseReadText");
    routes.Pending(0xeb, "close the reading window");
    routes.Pending(0xec, "ParseOutfitList");
}
