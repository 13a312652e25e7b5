/*
 * Computes positions on the game view and chooses the floors a frame draws, without keeping any
 * state. PlanFloors takes its range from DeepestFloor and HighestFloor and its fading from
 * FadeRatio.
 */
#include "render/ViewGeometry.h"

#include <algorithm>

namespace ViewGeometry {

QRect Viewport(float s)
{
    return QRect(int(-128 * s), int(-128 * s), int(kLogicalWidth * s), int(kLogicalHeight * s));
}

float Scale(int tileSize)
{
    return float(tileSize) * 0.015625f;
}

QPoint TileScreen(int offX, int offY, int column, int row)
{
    return QPoint(int(offX + column * 64.0), int(offY + row * 64.0));
}

int CellShift(int cells)
{
    // One cell gives 64, two give 0, three give -64. In CellPosition the last cell (c == w) thus
    // lands 64 pixels right of the tile, whatever the width.
    return int(64.0 - (cells - 1) * 64.0);
}

QPoint CellPosition(QPoint tile, int e, int c, int r, int w, int h)
{
    return QPoint(tile.x() + e + (c - 1) * 64 + CellShift(w), tile.y() + e + (r - 1) * 64 + CellShift(h));
}

float FadeRatio(int64_t elapsedMs, int64_t durationMs)
{
    if (durationMs <= 0)
        return 1.0f;
    return std::clamp(float(elapsedMs) / float(durationMs), 0.0f, 1.0f);
}

int DeepestFloor(int z)
{
    // Floor 8 reaches down to 10, while 13 stops at 14.
    return z <= 7 ? 7 : std::min(z + 2, 14);
}

int HighestFloor(int z)
{
    return z > 7 ? z : 0;
}

FloorPlan PlanFloors(const FloorInputs &in)
{
    FloorPlan plan;
    const int z = in.viewFloor;
    plan.deepest = DeepestFloor(z);
    plan.highest = plan.deepest;
    plan.coverLimit = plan.deepest;
    float fade = 1.0f;
    bool covered = false;
    for (int f = plan.deepest; f >= HighestFloor(z); --f) {
        FloorEntry entry;
        if (f >= z) {
            entry = {true, 1.0f};
        } else {
            if (in.onlyOwnFloor || covered)
                continue;
            const bool playerCovered = (in.playerHasItemsAround && in.playerHasItemsAround(f)) || in.playerNext;
            const bool centreCovered = (in.centreHasItemsAround && in.centreHasItemsAround(f)) || in.centreNext;
            // While a step runs, a floor covering only one of player and centre fades: at 250 of
            // 1000 ms it gets 0.75 if it covers the player, else 0.25. fade carries over to higher
            // floors; covered ends them.
            if (in.stepAnimating && playerCovered != centreCovered) {
                const float ratio = FadeRatio(in.stepElapsedMs, in.stepDurationMs);
                fade = playerCovered ? 1.0f - ratio : ratio;
                entry = {true, fade};
                if (playerCovered)
                    covered = true;
            } else if (playerCovered) {
                covered = true;
                continue;
            } else {
                entry = {true, fade};
            }
        }
        plan.floors[f] = entry;
        plan.highest = f;
        if (entry.opacity == 1.0f)
            plan.coverLimit = f;
    }
    return plan;
}

QPoint MissilePosition(int cellX, int cellY, int dx, int dy, float f, int offsetX, int offsetY,
                       int offX, int offY)
{
    // Truncated before the offsets are added: cell 5, dx -3 and f 0.5 give 3.5 * 64 = 224.
    const int x = int((float(cellX) + float(dx) * f) * 64.0f) + offsetX + offX;
    const int y = int((float(cellY) + float(dy) * f) * 64.0f) + offsetY + offY;
    return QPoint(x, y);
}

} // namespace ViewGeometry
