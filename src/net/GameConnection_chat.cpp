// Chat.
#include "net/GameConnection.h"

void GameConnection::RouteChatMessages(MessageRoutes &routes)
{
    routes.Pending(0x51, "ParseChatMessage");
    routes.Pending(0x52, "ParseOpenChannel");
    routes.Pending(0x53, "ParseCloseChannel");
    routes.Pending(0x54, "ParseSpeech");
    routes.Pending(0x55, "ParseRemoveSenderLines");
    routes.Pending(0x59, "ParseLocalizedChatMessage");
    routes.Pending(0x8a, "ParseItemLinkMessage");
}
