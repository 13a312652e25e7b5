// Equipment services.
#include "net/GameConnection.h"

void GameConnection::SendEquipWasteCommand(std::uint8_t subCode, std::uint8_t cell)
{
    BinaryData m;
    m.WriteU8(0xd8);
    m.WriteU8(subCode);
    if (subCode == kEquipWasteTakeOut)
        m.WriteU8(cell);
    Send(m);
}

void GameConnection::RouteEquipmentMessages(MessageRoutes &routes)
{
    routes.Pending(0x3a, "rarity-upgrade status");
    routes.Pending(0x75, "ParseEquipImproveItem");
    routes.Pending(0x76, "improvement result");
    routes.Pending(0x77, "ParseEquipImproveChance");
    routes.Pending(0xb4, "repair item");
    routes.Pending(0xb5, "repair item cleared");
    routes.Pending(0xbb, "ParseRarityUpgradeItems");
    routes.Pending(0xbc, "ParseGems");
    routes.Pending(0xbd, "ParseEquipWaste");
    routes.Pending(0xbe, "ParseRepairBatch");
    routes.Pending(0xd7, "show the rarity-upgrade window");
    routes.Pending(0xd8, "show the gem window");
    routes.Pending(0xe5, "ParseRepairOpen");
    routes.Pending(0xe6, "ParseEquipImproveOpen");
}
