#pragma once
// What the minimap messages tell the windows that draw the explored map: the
// minimap window redrawn when it shows, the big map's scene rebuilt after a
// mark came or went, and the big map's blocks of an area dropped after the
// area was wiped. Registered as core/GameStateWindows.h tells.
// User-interface thread only.

#include "core/Registered.h"

class MinimapWindows : public Registered<MinimapWindows>
{
public:
    virtual ~MinimapWindows() = default;

    // dlg_minimap::RefreshView, while the minimap window is visible.
    virtual void RefreshVisibleMinimap() = 0;
    // dlg_big_minimap::RebuildScene and a repaint, when the big map exists.
    virtual void RebuildBigMap() = 0;
    // dlg_big_minimap::InvalidateArea, when the big map exists.
    virtual void InvalidateBigMapArea(int areaId) = 0;
};
