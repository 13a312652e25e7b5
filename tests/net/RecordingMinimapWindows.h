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
};
