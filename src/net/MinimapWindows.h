#pragma once
// What the minimap messages tell the windows that draw the explored map: the
// minimap window redrawn when it shows, the big map's scene rebuilt after a
// mark came or went (once for a burst), the big map's blocks of an area dropped after the area
// was wiped, the big map told the player moved, and the server's map piece.
// Registered as core/GameStateWindows.h tells. User-interface thread only.

#include "base/Registered.h"
#include "net/ShowMapTile.h"

#include <cstdint>
#include <vector>

class MinimapWindows : public Registered<MinimapWindows>
{
public:
    virtual ~MinimapWindows() = default;

    // dlg_minimap::RefreshView, while the minimap window is visible.
    virtual void RefreshVisibleMinimap() = 0;
    // dlg_big_minimap::RequestRebuild (the scene rebuilt and repainted once
    // for a burst), when the big map exists.
    virtual void RebuildBigMap() = 0;
    // dlg_big_minimap::InvalidateArea, when the big map exists.
    virtual void InvalidateBigMapArea(int areaId) = 0;
    // dlg_big_minimap::OnPlayerMoved, from a zero-delay call posted now, when
    // the big map exists by then.
    virtual void PostBigMapPlayerMoved() = 0;
    // WindowManager::ShowShowMap (made on demand, not activated), then
    // dlg_show_map::SetMapPiece, then shown again with activation.
    virtual void ShowMapPiece(const std::vector<ShowMapTile> &tiles, std::uint8_t flag, const Position &centre) = 0;
};
