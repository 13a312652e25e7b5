#pragma once
// The minimap messages' windows as their test sees them: every call one line.

#include "net/MinimapWindows.h"

#include <QStringList>

class RecordingMinimapWindows : public MinimapWindows
{
public:
    QStringList calls;

    void RefreshVisibleMinimap() override { calls << QStringLiteral("refresh"); }
    void RebuildBigMap() override { calls << QStringLiteral("rebuild"); }
    void InvalidateBigMapArea(int areaId) override { calls << QStringLiteral("invalidate %1").arg(areaId); }
    void PostBigMapPlayerMoved() override { calls << QStringLiteral("player moved"); }
    void ShowMapPiece(const std::vector<ShowMapTile> &shown, std::uint8_t shownFlag, const Position &at) override
    {
        calls << QStringLiteral("map piece %1 at %2,%3,%4").arg(shownFlag).arg(at.x).arg(at.y).arg(at.z);
        tiles = shown;
    }

    std::vector<ShowMapTile> tiles;
};
