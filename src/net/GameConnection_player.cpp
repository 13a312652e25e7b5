// Player state.
#include "net/GameConnection.h"

void GameConnection::RoutePlayerMessages(MessageRoutes &routes)
{
    routes.Pending(0x11, "ParseTextMessage");
    routes.Pending(0x22, "ParsePlayerStats");
    routes.Pending(0x23, "ParseOwnedItemCounts");
    routes.Pending(0x24, "ParsePlayerAttributes");
    routes.Pending(0x26, "ParseSpellList");
    routes.Pending(0x27, "bag mask");
    routes.Pending(0x28, "ParseConditionAdd");
    routes.Pending(0x29, "remove a condition");
    routes.Pending(0x32, "fight mode");
    routes.Pending(0x33, "spell level");
    routes.Pending(0x39, "ParseCharacterSheet");
    routes.Pending(0x49, "second status byte");
    routes.Pending(0x61, "ParseScreenText");
    routes.Pending(0x66, "head-up timer");
    routes.Pending(0x6b, "ParseMapOverlay");
    routes.Pending(0x78, "further value and maximum");
    routes.Pending(0x8b, "owned count of one item type");
    routes.Pending(0xa3, "spell cooldown");
    routes.Pending(0xa6, "ParseCreatureSpeed");
    routes.Pending(0xa9, "ParsePlayerTimerBar");
    routes.Pending(0xab, "ParseConditionTimer");
}
