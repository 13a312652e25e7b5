// Minimap marks and the wiping of an explored area.
#include "net/GameConnection.h"

#include "minimap/Minimap.h"
#include "minimap/MinimapManager.h"
#include "net/MinimapWindows.h"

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
    if (m.ReadU8() != 1)
        return;
    const std::uint32_t area = m.ReadU32();
    // 0 names no area, and all bits set would read as the current one.
    if (area == 0 || area == UINT32_MAX)
        return;
    MinimapManager::Instance().GetMinimap(int(area))->Clear();
    if (MinimapWindows *windows = MinimapWindows::Instance()) {
        windows->InvalidateBigMapArea(int(area));
        windows->RefreshVisibleMinimap();
    }
}

void GameConnection::RouteMinimapMessages(MessageRoutes &routes)
{
    routes.Parse<&GameConnection::ParseAddMapMark>(0x34, "ParseAddMapMark");
    routes.Parse<&GameConnection::ParseRemoveMapMark>(0x35, "ParseRemoveMapMark");
    routes.Pending(0x97, "ParseShowMap");
    routes.Parse<&GameConnection::ParseClearMinimapArea>(0x98, "ParseClearMinimapArea");
}
