// Containers, corpses, loot and depot.
#include "net/GameConnection.h"

void GameConnection::RouteContainerMessages(MessageRoutes &routes)
{
    routes.Pending(0x73, "ParseEquipmentSlotSet");
    routes.Pending(0x74, "ParseEquipmentSlotClear");
    routes.Pending(0x80, "ParseContainerOpen");
    routes.Pending(0x81, "close container");
    routes.Pending(0x82, "ParseContainerSetSlot");
    routes.Pending(0x83, "ParseContainerClearSlot");
    routes.Pending(0x84, "close the tile container");
    routes.Pending(0x85, "ParseOpenContainerOfType");
    routes.Pending(0x86, "ParseOpenContainerOfType2");
    routes.Pending(0x87, "close the loot window");
    routes.Parse<&GameConnection::ParseDeathText>(0x94, "ParseDeathText");
    routes.Pending(0x95, "no effect");
    routes.Pending(0xb0, "ParseDepotItems");
    routes.Pending(0xb1, "ParseDepotRemoveItem");
    routes.Pending(0xb2, "ParseDepotUpdateItem");
    routes.Pending(0xb3, "ParseDepotPage");
    routes.Pending(0xe4, "ParseDepotOpen");
}
