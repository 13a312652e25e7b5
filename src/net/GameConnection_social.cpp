// Friends, party and guild.
#include "net/GameConnection.h"

void GameConnection::SendGuildRequest()
{
    BinaryData m;
    m.WriteU8(0x6f);
    m.WriteU8(0);
    Send(m);
}

void GameConnection::RouteSocialMessages(MessageRoutes &routes)
{
    routes.Pending(0x36, "ParseVipEntry");
    routes.Pending(0x37, "ParseVipList");
    routes.Pending(0x38, "ParseVipUpdate");
    routes.Pending(0x4a, "ParsePartyMemberStatus");
    routes.Pending(0x6f, "ParseGuild");
    routes.Pending(0x89, "ParsePartyMembers");
    routes.Pending(0xa2, "ParseCreatureManaPercent");
    routes.Pending(0xa5, "ParseCreatureHealthPercent");
}
