#pragma once
// What the map messages tell the main window and the house windows: the
// local player's step animation, started by a one-tile move and stopped by
// any other placement, and the house previews drawn anew once the preview's
// tiles are on the minimap. Registered as core/GameStateWindows.h tells.
// User-interface thread only.

#include "base/Registered.h"

#include <cstdint>

class MapWindows : public Registered<MapWindows>
{
public:
    virtual ~MapWindows() = default;

    // MainWindow::StartWalkAnimation: a step in direction 1..8 of that length.
    virtual void StartWalkAnimation(std::uint8_t direction, int durationMs) = 0;
    // MainWindow::StopWalkAnimation: the view takes the player's new place.
    virtual void StopWalkAnimation() = 0;
    // dlg_house::RefreshPreview and dlg_house_manage::DrawPreview, for the
    // house windows that exist.
    virtual void RefreshHousePreviews() = 0;
};
