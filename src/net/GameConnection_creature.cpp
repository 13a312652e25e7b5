// Creatures.
#include "net/GameConnection.h"

void GameConnection::RouteCreatureMessages(MessageRoutes &routes)
{
    routes.Pending(0x2a, "creature targetable flag");
    routes.Pending(0x2b, "creature blocking flag");
    routes.Pending(0x31, "creature turn");
    routes.Pending(0x41, "walk retry");
    routes.Pending(0x43, "ParseCreatureMove");
    routes.Pending(0x44, "creature description");
    routes.Pending(0x45, "ParseCreatureRemove");
    routes.Pending(0x46, "follow target");
    routes.Pending(0x47, "creature death");
    routes.Pending(0x48, "world light");
    routes.Pending(0x50, "creature mark");
    routes.Pending(0x91, "ParseCreatureEffect");
    routes.Pending(0x92, "remove a creature effect");
    routes.Pending(0xa4, "ParseMissile");
    routes.Pending(0xa7, "ParseCreatureAnimation");
    routes.Pending(0xa8, "ParseCreatureDynamicText");
    routes.Pending(0xaa, "attack target");
    routes.Pending(0xac, "creature skull");
    routes.Pending(0xad, "creature passable flag");
    routes.Pending(0xae, "creature blinking flag");
}
