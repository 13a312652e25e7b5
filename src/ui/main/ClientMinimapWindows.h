#pragma once
// The minimap messages' calls to the minimap window, the big map and the map
// piece window. The window manager owns it; it is registered while it
// exists, and while it exists leaving a map area drops the big map's
// pictures of that area. User-interface thread only.

#include "net/MinimapWindows.h"

class MainWindow;

class ClientMinimapWindows : public MinimapWindows
{
public:
    explicit ClientMinimapWindows(MainWindow &main);
    ~ClientMinimapWindows() override;

    void RefreshVisibleMinimap() override;
    void RebuildBigMap() override;
    void InvalidateBigMapArea(int areaId) override;
    void PostBigMapPlayerMoved() override;
    void ShowMapPiece(const std::vector<ShowMapTile> &tiles, std::uint8_t flag, const Position &centre) override;

private:
    MainWindow &m_main;
};
