#pragma once
// The small map of a house and its surroundings that the house list and the
// management window show: the 31 x 19 cells around the preview centre, 8
// pixels each, drawn from the item type ids the explored map keeps for every
// cell. The surroundings are drawn first and veiled; the house's own cells
// are drawn bright over the veil. Within each of the two passes, items of
// draw layer 2 come after all the others. Unexplored cells, unknown types
// and missing sprites leave pixels clear. User-interface thread.

#include "base/Position.h"

#include <QImage>
#include <QSet>

class QLabel;

namespace HousePreview {

constexpr int kColumns = 31;
constexpr int kRows = 19;
constexpr int kCell = 8;
constexpr int kWidth = kColumns * kCell;   // 248
constexpr int kHeight = kRows * kCell;     // 152
constexpr int kVeilAlpha = 150;

// The picture of the cells around centre from the map area's store (area id
// as MinimapManager::GetMinimap takes it).
QImage Paint(const Position &centre, const QSet<Position> &tiles, int areaId);
// Paints and sets the picture on target.
void PaintInto(QLabel *target, const Position &centre, const QSet<Position> &tiles, int areaId);

} // namespace HousePreview
