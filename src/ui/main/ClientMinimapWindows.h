#pragma once
// The minimap messages' calls to the minimap window and the big map. The
// window manager owns it; it is registered while it exists.
// User-interface thread only.

#include "net/MinimapWindows.h"

class MainWindow;

class ClientMinimapWindows : public MinimapWindows
{
public:
    explicit ClientMinimapWindows(MainWindow &main);

    void RefreshVisibleMinimap() override;
    void RebuildBigMap() override;
    void InvalidateBigMapArea(int areaId) override;

private:
    MainWindow &m_main;
};
