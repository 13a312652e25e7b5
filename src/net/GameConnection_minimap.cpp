// Minimap, bestiary and trackers.
#include "net/GameConnection.h"

#include "minimap/Minimap.h"
#include "minimap/MinimapManager.h"
#include "net/InvalidPacket.h"
#include "net/MinimapWindows.h"
#include "net/ShowMapTile.h"

#include <vector>

// Applies the server's map messages to the marks and areas held by MinimapManager, then tells the
// open windows what to redraw. The mark and area parsers change the stored minimap first and
// refresh the windows afterwards, so a redraw sees the new data. When no MinimapWindows instance
// exists, the data still changes and only the redraw is skipped. ParseShowMap stores nothing: it
// hands its tiles straight to the windows.
void GameConnection::ParseAddMapMark(const MessagePtr &message)
{
    BinaryData &m = *message;
    auto mark = std::make_shared<MinimapMark>();
    mark->id = m.ReadU16();
    mark->position = m.ReadPosition();
    mark->type = m.ReadU8();
    mark->description = QString::fromUtf8(m.ReadString());
    MinimapManager::Instance().GetMinimap(-1)->AddServerMark(mark);
    if (MinimapWindows *windows = MinimapWindows::Instance()) {
        windows->RebuildBigMap();
        windows->RefreshVisibleMinimap();
    }
}

void GameConnection::ParseRemoveMapMark(const MessagePtr &message)
{
    const std::uint16_t id = message->ReadU16();
    // Id 0 removes nothing and redraws nothing.
    if (id == 0)
        return;
    MinimapManager::Instance().GetMinimap(-1)->RemoveMark(id);
    if (MinimapWindows *windows = MinimapWindows::Instance()) {
        windows->RebuildBigMap();
        windows->RefreshVisibleMinimap();
    }
}

void GameConnection::ParseClearMinimapArea(const MessagePtr &message)
{
    BinaryData &m = *message;
    // Any other value ends here with the area unread and nothing cleared.
    if (m.ReadU8() != 1)
        return;
    const std::uint32_t area = m.ReadU32();
    // 0 names no area, and all bits set would read as the current one.
    if (area == 0 || area == UINT32_MAX)
        return;
    MinimapManager::Instance().GetMinimap(int(area))->Clear();
    if (MinimapWindows *windows = MinimapWindows::Instance()) {
        // A mark change calls RebuildBigMap instead; here just the cleared area is named.
        windows->InvalidateBigMapArea(int(area));
        windows->RefreshVisibleMinimap();
    }
}

void GameConnection::ParseShowMap(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint8_t flag = m.ReadU8();
    const Position centre = m.ReadPosition();
    // Nine columns by five rows around the centre, column by column.
    std::vector<ShowMapTile> tiles(9 * 5);
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 5; ++j) {
            // The outer index steps by five, the rows of one column: i = 2, j = 3 lands in cell
            // 13.
            ShowMapTile &tile = tiles[size_t(i * 5 + j)];
            tile.position = Position(std::uint16_t(centre.x - 5 + i), std::uint16_t(centre.y - 3 + j), centre.z);
            const std::uint8_t count = m.ReadU8();
            // Checked before reserving and reading: a count of 3 needs 12 bytes left. The throw
            // leaves before ShowMapPiece, so a cut-off map is not shown in part.
            if (!m.CanRead(std::uint32_t(count) * 4))
                throw InvalidPacketCount();
            tile.itemTypeIds.reserve(count);
            for (std::uint8_t n = 0; n < count; ++n)
                tile.itemTypeIds.push_back(m.ReadU32());
        }
    }
    if (MinimapWindows *windows = MinimapWindows::Instance())
        windows->ShowMapPiece(tiles, flag, centre);
}

void GameConnection::RouteMinimapMessages(MessageRoutes &routes)
{
    routes.Parse<&GameConnection::ParseAddMapMark>(0x34, "ParseAddMapMark");
    routes.Parse<&GameConnection::ParseRemoveMapMark>(0x35, "ParseRemoveMapMark");
    routes.Pending(0x69, "ParseLootTrackerList");
    routes.Pending(0x6a, "ParseLootIgnoreFlag");
    routes.Pending(0x6c, "ParseLootTrackFlag");
    routes.Pending(0x6e, "ParseBestiaryUpdate");
    routes.Parse<&GameConnection::ParseShowMap>(0x97, "ParseShowMap");
    routes.Parse<&GameConnection::ParseClearMinimapArea>(0x98, "ParseClearMinimapArea");
}
