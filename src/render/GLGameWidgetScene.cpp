// The scene of one frame in logical pixels: floors from the deepest drawn
// one upwards, each tile's items, creatures and effects, then the floor's
// deferred items, missiles and countdown rings.
#include "render/GLGameWidget.h"

#include "core/GameState.h"
#include "data/Item.h"
#include "data/ItemFrame.h"
#include "data/ItemType.h"
#include "data/SpriteStore.h"
#include "render/CreatureOutfit.h"
#include "render/GameViewHost.h"
#include "render/LightMap.h"
#include "world/Creature.h"
#include "world/CreatureEffect.h"
#include "world/CreatureEffectItem.h"
#include "world/Direction.h"
#include "world/GameMap.h"
#include "world/Missile.h"
#include "world/Tile.h"

#include <QPainter>

namespace {

// DrawTileItems subtracts the frame's millisecond clock from the first value and divides the
// result by the second, so both have to be in milliseconds.
constexpr uint8_t kAttrEndTime = 101;
constexpr uint8_t kAttrTotalTime = 45;
constexpr uint32_t kLampType = 12111;

// The lights things give: a lamp's warm light and the player's own.
const LightRecord kLampLight{3, QColor(255, 200, 50)};
const LightRecord kPlayerLight{4, QColor(255, 255, 255)};

// Reads a stored byte as two's complement, so that picture offsets can point both ways: 8 stays 8,
// while 248 becomes -8.
int Signed8(uint8_t v)
{
    return int(int8_t(v));
}

} // namespace

// Orders by cell size, rows, columns and then the cell keys. Each field has to take part, since
// two keys that compare equal share one composed picture in m_composedOutfits.
bool GLGameWidget::OutfitKey::operator<(const OutfitKey &o) const
{
    if (cell != o.cell)
        return cell < o.cell;
    if (rows != o.rows)
        return rows < o.rows;
    if (columns != o.columns)
        return columns < o.columns;
    return keys < o.keys;
}

// Marks with 1 each picture cell that has a tile which is not see-through above it, searching from
// the floor directly above p up to limit. The result is stored column by column, and readers must
// index it the same way. The returned reference holds until UpdateTileList clears the masks.
const std::vector<uint8_t> &GLGameWidget::CoverMask(const Position &p, int columns, int rows, int limit)
{
    // Each part has its own bits: x from 48, y from 32, z from 24, limit from 16, rows from 8 and
    // columns from 0. Widening a part would make it overlap its neighbour and mix up masks.
    const uint64_t key = uint64_t(p.x) << 48 | uint64_t(p.y) << 32 | uint64_t(p.z) << 24 |
                         uint64_t(uint8_t(limit)) << 16 | uint64_t(uint8_t(rows)) << 8 | uint8_t(columns);
    auto it = m_coverMasks.find(key);
    if (it != m_coverMasks.end())
        return it->second;
    std::vector<uint8_t> mask(size_t(qMax(0, columns * rows)), 0);
    GameMap &map = GameMap::Instance();
    for (int c = 1; c <= columns; ++c) {
        for (int r = 1; r <= rows; ++r) {
            for (int j = int(p.z) - 1; j >= limit; --j) {
                // The last column and row lie on p itself and the others reach left and up. With
                // two columns, c = 1 tests p.x - 1 and c = 2 tests p.x.
                const Position q(uint16_t(p.x + c - columns), uint16_t(p.y + r - rows), uint8_t(j));
                const auto tile = map.GetTile(q, false);
                if (tile && !tile->IsSeeThrough()) {
                    mask[size_t((c - 1) * rows + (r - 1))] = 1;
                    break;
                }
            }
        }
    }
    return m_coverMasks.emplace(key, std::move(mask)).first->second;
}

// Returns the same step offset for a creature throughout a frame, so its picture, marks and
// effects move together. The player's comes from the host; the others are asked once and kept by
// raw pointer, which is why DrawWorld empties the map at the start of each frame.
QPoint GLGameWidget::GetTextWalkOffset(const std::shared_ptr<Creature> &creature)
{
    if (!creature)
        return QPoint();
    if (creature == m_player)
        return QPoint(m_host->GetWalkOffsetX(), m_host->GetWalkOffsetY());
    auto it = m_walkOffsets.find(creature.get());
    if (it != m_walkOffsets.end())
        return it->second;
    const auto offset = creature->GetWalkOffset();
    const QPoint p(offset.first, offset.second);
    m_walkOffsets.emplace(creature.get(), p);
    return p;
}

// Joins the outfit cells at 64 pixels each and then scales the whole picture in one go, so
// smoothing runs across cell borders and leaves no seams. Results are kept under the cells' cache
// keys, so a changed cell picture leads to a new composition. A null pixmap comes back for sizes
// out of range or when no cell has a picture.
QPixmap GLGameWidget::ComposeOutfit(const std::shared_ptr<Creature> &creature, int columns, int rows,
                                    int cellSize)
{
    if (!creature || columns <= 0 || rows <= 0 || cellSize <= 0 || columns > ItemType::kMaxPictureColumns ||
        rows > ItemType::kMaxPictureRows)
        return QPixmap();
    std::vector<const QPixmap *> cells;
    OutfitKey key{cellSize, rows, columns, {}};
    bool any = false;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            const QPixmap *cell = CreatureOutfit::GetOutfitCell(*creature, uint8_t(r), uint8_t(c));
            cells.push_back(cell);
            // A missing cell is recorded as 0 instead of being left out, so the position of each
            // key still tells which cell it belongs to.
            key.keys.push_back(cell ? cell->cacheKey() : 0);
            any = any || (cell && !cell->isNull());
        }
    }
    if (!any)
        return QPixmap();
    auto it = m_composedOutfits.find(key);
    if (it != m_composedOutfits.end())
        return it->second;
    ++m_counters.outfitCompositions;
    QImage image(columns * 64, rows * 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        // The index runs along with the loops, so they must go row by row and then by column, as
        // the loops that filled cells did.
        size_t i = 0;
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c, ++i)
                if (cells[i] && !cells[i]->isNull())
                    p.drawPixmap((c - 1) * 64, (r - 1) * 64, *cells[i]);
    }
    const QPixmap scaled = QPixmap::fromImage(image).scaled(columns * cellSize, rows * cellSize,
                                                            Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_composedOutfits.emplace(std::move(key), scaled);
    return scaled;
}

// Draws an item's whole picture with base as the tile's screen point. Offsets are subtracted, so a
// positive one moves the picture left or up: an offsetX of 8 shifts it 8 pixels left, and 248
// shifts it 8 right.
void GLGameWidget::DrawItemCells(QPainter &painter, const Item &item, QPoint base, bool withOffset)
{
    const ItemType *type = item.GetType();
    if (!type)
        return;
    const int w = type->columns, h = type->rows;
    const int a = ViewGeometry::CellShift(w), b = ViewGeometry::CellShift(h);
    const int ox = withOffset ? Signed8(type->offsetX) : 0;
    const int oy = withOffset ? Signed8(type->offsetY) : 0;
    SpriteStore &sprites = SpriteStore::Instance();
    for (int c = 1; c <= w; ++c) {
        for (int r = 1; r <= h; ++r) {
            const QPixmap *pix = sprites.GetPixmap(item.GetSpriteId(uint8_t(r), uint8_t(c), 0));
            if (pix && !pix->isNull())
                Blit(painter, QPointF(base.x() + (c - 1) * 64 + a - ox, base.y() + (r - 1) * 64 + b - oy), *pix);
        }
    }
}

// Files every effect part under the tile it lands on instead of the tile its creature stands on,
// because DrawCreatureEffectCells looks parts up tile by tile. It has to run before the first tile
// is drawn.
void GLGameWidget::CollectEffectCells(GameState &state, const Position &centre)
{
    GameMap &map = GameMap::Instance();
    for (int col = 0; col < 24; ++col) {
        for (int row = 0; row < 16; ++row) {
            // The window spans 24 by 16 tiles, from 11 left to 12 right of the centre and from 7
            // above to 8 below, on the view's own floor.
            const Position p(uint16_t(centre.x - 11 + col), uint16_t(centre.y - 7 + row), centre.z);
            const auto tile = map.GetTile(p, false);
            if (!tile)
                continue;
            for (const auto &creature : tile->GetCreatures()) {
                if (!creature || !creature->IsPresent())
                    continue;
                for (const auto &effect : creature->GetEffects()) {
                    // An effect with replace set skips the visibility test, and it is later drawn
                    // without the origin's opacity as well.
                    if (!effect || (!effect->replace && !state.IsEffectVisible(effect->origin)))
                        continue;
                    for (const auto &part : effect->items) {
                        if (!part || !part->item)
                            continue;
                        // The anchor is the part position that falls on the creature's tile: with
                        // the creature at x 100 and an anchor of 1, a part at 2 lands on 101.
                        const Position q(uint16_t(p.x + part->x - effect->anchorX),
                                         uint16_t(p.y + part->y - effect->anchorY), p.z);
                        m_effectCells[q].push_back(
                            EffectCell{effect->origin, effect->replace, q, creature, part->item});
                    }
                }
            }
        }
    }
}

// Keeps the list of tiles to draw between frames. It is rebuilt when the map has moved or the top
// floor has changed; a mere change of revision drops the cover masks and keeps the list. Tiles are
// stored from the deepest floor upwards, then by column and row, and the single pass in DrawWorld
// depends on that floor order.
void GLGameWidget::UpdateTileList(const ViewGeometry::FloorPlan &plan)
{
    GameMap &map = GameMap::Instance();
    if (map.IsMoved() || plan.highest != m_tileListTopFloor) {
        m_coverMasks.clear();
        // The revision is noted during a rebuild too, so that the next frame doesn't clear the
        // fresh masks for changes already taken in.
        m_tileListRevision = map.GetRevision();
        m_tileListTopFloor = plan.highest;
        map.ClearMoved();
        ++m_counters.tileListBuilds;
        m_tileList.clear();
        // Leaves room for 15 full floors of 24 by 16 tiles, so the list does not have to grow
        // while it is filled.
        m_tileList.reserve(5760);
        const Position mc = map.GetCentre();
        for (int f = plan.deepest; f >= plan.highest; --f) {
            auto entry = plan.floors.find(f);
            if (entry == plan.floors.end() || !entry->second.visible)
                continue;
            for (int col = 0; col < 24; ++col) {
                for (int row = 0; row < 16; ++row) {
                    const Position p(uint16_t(mc.x - 11 + col), uint16_t(mc.y - 7 + row), uint8_t(f));
                    // Positions without a tile are left out, which lets DrawWorld use the entries
                    // without a null test.
                    if (auto tile = map.GetTile(p, false))
                        m_tileList.push_back(std::move(tile));
                }
            }
        }
    } else if (map.GetRevision() != m_tileListRevision) {
        m_coverMasks.clear();
        m_tileListRevision = map.GetRevision();
    }
}

// Sorts the flying missiles by the floor of their target, so DrawFloorTail can draw each with its
// floor. Expired and null entries are removed from the map's own list on the way. Only buckets
// noted as used last time need emptying.
void GLGameWidget::BucketMissiles()
{
    for (uint8_t f : m_floorsWithMissiles)
        m_missileBuckets[f].clear();
    m_floorsWithMissiles.clear();
    auto &missiles = GameMap::Instance().GetMissiles();
    const uint64_t now = uint64_t(m_frameNowMs);
    for (auto it = missiles.begin(); it != missiles.end();) {
        const auto &m = *it;
        if (!m || m->GetEndTime() <= now) {
            it = missiles.erase(it);
            continue;
        }
        const int z = m->GetTarget().z;
        // Missiles aimed at a floor above number 14 stay in the map's list until they expire but
        // enter no bucket.
        if (z <= 14) {
            // Tested before the push, so a floor is noted once however many missiles it gets.
            if (m_missileBuckets[z].empty())
                m_floorsWithMissiles.push_back(uint8_t(z));
            m_missileBuckets[z].push_back(m);
        }
        ++it;
    }
}

// Draws one frame: it gathers effects, lights, the floor plan and missiles first, then walks the
// tiles floor by floor, and ends with lighting, arcs and texts. The player must not be null. The
// collecting steps have to come before the loop, because the tile methods read what they stored.
void GLGameWidget::DrawWorld(QPainter &painter, GameState &state, const std::shared_ptr<Creature> &player)
{
    GameMap &map = GameMap::Instance();
    const GameSettings &settings = state.settings;
    m_player = player;
    m_walkOffsets.clear();
    const Position centre = m_host->GetViewCentre();
    const QPoint off = m_host->GetMapPixelOffset();
    const Position playerPos = player->GetPosition();

    // Scene set-up.
    CollectSpellAreas(state);
    CollectEffectCells(state, centre);
    SetUpLighting(state, centre);
    ViewGeometry::FloorInputs in;
    in.viewFloor = centre.z;
    in.onlyOwnFloor = settings.onlyOwnFloor;
    in.centreNext = map.IsNextToNeighbourFlag(centre);
    in.playerNext = map.IsNextToNeighbourFlag(playerPos);
    in.stepAnimating = m_host->IsStepAnimating();
    in.stepElapsedMs = m_host->GetStepElapsedMs();
    in.stepDurationMs = m_host->GetStepDurationMs();
    in.playerHasItemsAround = [&](int f) {
        return map.HasItemsAround(Position(playerPos.x, playerPos.y, uint8_t(f)));
    };
    in.centreHasItemsAround = [&](int f) {
        return map.HasItemsAround(Position(centre.x, centre.y, uint8_t(f)));
    };
    const ViewGeometry::FloorPlan plan = ViewGeometry::PlanFloors(in);
    UpdateTileList(plan);
    m_atlasReady = false;
    if (m_gl33Available && (settings.shaders || settings.corpseOpen)) {
        // Nothing to render and no cell to let go of: the painter goes on
        // without a break for native painting.
        CollectPulsingSprites(state);
        if (!m_atlasSpriteIds.empty() || !m_atlasCells.empty()) {
            // One step of the pulse every 16 ms of animation time.
            const int64_t timeKey = int64_t(m_animationTime / 16000);
            // Qt needs this pair around raw OpenGL work while a painter is active, so that the
            // painter's own state is put back afterwards.
            painter.beginNativePainting();
            m_atlasReady = BuildCollectedPulseAtlas(&state, timeKey);
            painter.endNativePainting();
        }
    }
    BucketMissiles();

    int hoverCol = 0, hoverRow = 0;
    const bool hovering = m_host->GetHoveredCell(hoverCol, hoverRow);
    // Hover cells count from 10 left and 6 above the centre, one tile further in than the drawn
    // grid, so hover cell 0, 0 is grid column 1, row 1.
    const Position mouseTile(uint16_t(centre.x - 10 + hoverCol), uint16_t(centre.y - 6 + hoverRow), centre.z);

    // This index moves through the tile list once for all floors, which works because the list is
    // sorted by floor, deepest first.
    size_t next = 0;
    for (int f = plan.deepest; f >= plan.highest; --f) {
        auto entry = plan.floors.find(f);
        if (entry == plan.floors.end() || !entry->second.visible)
            continue;
        const double floorOpacity = entry->second.opacity;
        painter.setOpacity(floorOpacity);
        m_afterFloorItems.clear();
        m_overlayItems.clear();
        // Rings pushed from here on belong to this floor; DrawFloorTail draws them and cuts the
        // list back to this length.
        const size_t ringsAtStart = m_timerRings.size();
        // Passes over listed tiles of deeper floors that were skipped, so a floor hidden in the
        // current plan doesn't hold up the ones above it.
        while (next < m_tileList.size() && m_tileList[next]->GetPosition().z > f)
            ++next;
        for (; next < m_tileList.size() && m_tileList[next]->GetPosition().z == f; ++next) {
            const auto &tile = m_tileList[next];
            const Position p = tile->GetPosition();
            TileContext t;
            // Counted from the left edge of the grid, so a tile at the centre's x gets column 11,
            // and one at its y gets row 7.
            t.column = int(p.x) - (int(centre.x) - 11);
            t.row = int(p.y) - (int(centre.y) - 7);
            t.screen = ViewGeometry::TileScreen(off.x(), off.y(), t.column, t.row);
            t.floorOpacity = floorOpacity;
            t.coverLimit = plan.coverLimit;
            t.onPlayerFloor = p.z == playerPos.z;
            t.mouseHere = hovering && settings.highlight && p.x == mouseTile.x && p.y == mouseTile.y;
            t.lighting = m_lighting;
            t.pulse = FindPulseTargets(state, *tile);
            DrawTile(painter, state, tile, t);
        }
        DrawFloorTail(painter, state, f, floorOpacity, off, ringsAtStart);
    }
    // The last floor may have been translucent, and its opacity would otherwise carry over to the
    // steps below.
    painter.setOpacity(1.0);
    // Comes after all floors, since tiles add their lights while being drawn, and before arcs and
    // texts, so these are painted on top of the light.
    ComposeLighting(painter);
    DrawArcs(painter, state);
    // Undoes a save that this method does not make itself, so the caller must have one open. The
    // texts are drawn with the painter state from before that save.
    painter.restore();
    m_counters.lastCreatureMarks = m_creatureMarks.size();
    DrawCreatureTexts(painter, state);
}

// Layers one tile from bottom to top. DrawTileItems has to go first, as it returns the stack
// height that the creatures are drawn at and fills the list of items drawn after them.
void GLGameWidget::DrawTile(QPainter &painter, GameState &state, const std::shared_ptr<Tile> &tile,
                            const TileContext &t)
{
    // Countdown of the tile itself.
    const float tilePercent = tile->GetExpiryPercent();
    // The ring is only noted here, so that neighbouring tiles drawn later can't cover it. A
    // percentage of 0 means no countdown.
    if (tilePercent != 0.0f)
        m_timerRings.push_back(TimerRing{t.screen.x(), t.screen.y(), tilePercent, tile});

    const int elevation = DrawTileItems(painter, tile, t);
    if (t.onPlayerFloor)
        DrawSpellAreaAndHover(painter, *tile, t);
    DrawDeadCreatures(painter, *tile, t, elevation);

    // Items placed on this position by the server.
    if (state.overlayShown) {
        auto placed = state.overlayItems.constFind(tile->GetPosition());
        if (placed != state.overlayItems.constEnd() && placed.value())
            DrawItemCells(painter, *placed.value(), t.screen, false);
    }

    DrawLivingCreatures(painter, state, tile, t, elevation);
    DrawCreatureEffectCells(painter, state, tile->GetPosition(), t, elevation);
    DrawTileEffects(painter, state, *tile, t);

    // Items drawn over the creatures; effect kind 2 waits for the floor's end.
    for (const auto &item : m_afterCreatureItems) {
        // The type needs no null test, because DrawTileItems puts just items with a type on this
        // list.
        if (item->GetType()->effectKind == 2)
            m_afterFloorItems.push_back(DeferredItem{t.column, t.row, item});
        else
            DrawItemCells(painter, *item, t.screen, true);
    }
}

// Draws the tile's stacked items and returns the shift the stack has reached. The shift is zero or
// negative and applies to x and y alike, so higher things appear further up and left. Items with
// an effect kind and those of type code 'I' are set aside for later and do not raise the stack.
int GLGameWidget::DrawTileItems(QPainter &painter, const std::shared_ptr<Tile> &tile, const TileContext &t)
{
    const Position p = tile->GetPosition();
    const int sx = t.screen.x(), sy = t.screen.y();
    const uint64_t now = uint64_t(m_frameNowMs);
    SpriteStore &sprites = SpriteStore::Instance();
    int e = 0;
    m_afterCreatureItems.clear();
    for (const auto &item : tile->GetItems()) {
        const ItemType *type = item ? item->GetType() : nullptr;
        if (!type)
            continue;
        if (type->effectKind != 0) {
            m_afterCreatureItems.push_back(item);
            continue;
        }
        if (type->typeCode == 'I') {
            m_overlayItems.push_back(DeferredItem{t.column, t.row, item});
            continue;
        }
        const bool pulses = Pulses(*item, t.pulse);
        item->SetHighlighted(pulses ? 1 : 0);
        const int w = type->columns, h = type->rows;
        const int a = ViewGeometry::CellShift(w), b = ViewGeometry::CellShift(h);
        const std::vector<uint8_t> &mask = CoverMask(p, w, h, t.coverLimit);
        for (int c = 1; c <= w; ++c) {
            for (int r = 1; r <= h; ++r) {
                // Uses the same column by column index as CoverMask. A marked cell lies under a
                // tile that hides it, so drawing it would be wasted work.
                if (mask[size_t((c - 1) * h + (r - 1))])
                    continue;
                if (type->typeCode == 'T') {
                    // This type code takes its picture from the type's fixed 'D' frame instead of
                    // from the item's own state, and it follows the stack's shift without an
                    // offset of its own.
                    const auto frame = type->FindFrame('D', 0, 0);
                    const auto image = frame ? frame->FindImage(uint8_t(r), uint8_t(c), 0) : nullptr;
                    const uint32_t sprite = image ? image->spriteId : 0;
                    const QPixmap *pix = sprite ? sprites.GetPixmap(sprite) : nullptr;
                    if (!pix || pix->isNull())
                        continue;
                    const int x = sx + e + (c - 1) * 64 + a, y = sy + e + (r - 1) * 64 + b;
                    // The atlas is tried first for a pulsing sprite, and the plain picture steps
                    // in when that draw reports failure. The atlas rectangle lies 128 pixels up
                    // and left of painter coordinates, the same shift AddSceneLight takes off.
                    if (!pulses || !DrawAtlasSprite(painter, sprite, QRect(x - 128, y - 128, 64, 64)))
                        Blit(painter, QPointF(x, y), *pix);
                } else {
                    // Items whose type is not marked elevated stay at ground level, however high
                    // the stack below them is.
                    const int ee = type->elevated ? e : 0;
                    const uint32_t sprite = item->GetSpriteId(uint8_t(r), uint8_t(c), 0);
                    const int x = sx + ee + (c - 1) * 64 + a - Signed8(type->offsetX);
                    const int y = sy + ee + (r - 1) * 64 + b - Signed8(type->offsetY);
                    if (pulses && DrawAtlasSprite(painter, sprite, QRect(x - 128, y - 128, 64, 64)))
                        continue;
                    const QPixmap *pix = sprites.GetPixmap(sprite);
                    if (pix && !pix->isNull())
                        Blit(painter, QRectF(x, y, 64, 64), *pix);
                }
            }
        }
        // Countdown ring of an item with a known total; without one there is no ring.
        if (item->HasAttribute(kAttrEndTime)) {
            const uint64_t end = item->GetAttributeValue64(kAttrEndTime);
            const uint32_t total = item->GetAttributeValue(kAttrTotalTime);
            // The first test keeps the unsigned subtraction from wrapping round, the second
            // prevents a division by zero. With 30000 ms left out of 120000 the ring gets 25
            // percent.
            if (end > now && total != 0) {
                const float percent = qMin(100.0f, float(uint32_t(end - now)) * 100.0f / float(total));
                m_timerRings.push_back(TimerRing{sx, sy, percent, tile});
            }
        }
        // Placed before the shift is updated, so the light sits at the lamp's own height and not
        // at that of the next item.
        if (t.lighting && type->id == kLampType)
            AddSceneLight(QPoint(sx + 32 + e, sy + 32 + e), kLampLight);
        if (type->typeCode != 'T')
            e = qMax(-64, e - int(type->elevation));
    }
    return e;
}

// Paints the spell area marks and the hover highlight over the ground items, and DrawTile calls it
// for the player's floor alone. One item with a walkKind of 0 makes the whole tile count as
// blocked.
void GLGameWidget::DrawSpellAreaAndHover(QPainter &painter, const Tile &tile, const TileContext &t)
{
    const int sx = t.screen.x(), sy = t.screen.y();
    auto marks = m_spellAreaCells.find(tile.GetPosition().Key());
    if (marks != m_spellAreaCells.end()) {
        bool blocked = false;
        for (const auto &item : tile.GetItems())
            if (item && item->GetType() && item->GetType()->walkKind == 0)
                blocked = true;
        for (uint8_t reach : marks->second) {
            // Green needs both a nonzero reach and an unblocked tile; each other combination gives
            // red.
            const QColor colour = (reach && !blocked) ? QColor(0, 200, 0) : QColor(200, 0, 0);
            Fill(painter, QRectF(sx + 64, sy + 64, 64, 64), QColor(colour.red(), colour.green(), colour.blue(), 45));
            // Queued drawing must reach the painter before the direct calls below, or the fill
            // could end up over the outline.
            FlushBatch(painter);
            painter.save();
            painter.setPen(QPen(colour, 3));
            painter.setBrush(Qt::NoBrush);
            // An inset of 4 pixels keeps the 3 pixel pen inside the 64 pixel cell, so the outline
            // doesn't spill onto neighbouring tiles.
            painter.drawRect(sx + 68, sy + 68, 56, 56);
            painter.restore();
        }
    }
    if (t.mouseHere)
        Fill(painter, QRectF(sx + 64, sy + 64, 64, 64), QColor(255, 255, 255, 51));
}

// Puts each present creature with zero health into state 'D' when it is first met here, then draws
// its outfit at the stack height. DrawLivingCreatures skips zero health, so no creature is drawn
// by both.
void GLGameWidget::DrawDeadCreatures(QPainter &painter, const Tile &tile, const TileContext &t, int e)
{
    const int sx = t.screen.x(), sy = t.screen.y();
    // Laying one out can move it off this tile (one that dies mid-step
    // leaves the cell it was kept on), so the list is copied first; one that
    // left is drawn on its new tile.
    const std::vector<std::shared_ptr<Creature>> creatures = tile.GetCreatures();
    for (const auto &creature : creatures) {
        if (!creature || !creature->IsPresent() || creature->GetHealthPercent() != 0 || creature->GetOutfitId() == 0)
            continue;
        if (creature->GetState() != 'D') {
            creature->SetAnimation('D', Direction::South);
            if (creature->GetTilePosition() != tile.GetPosition())
                continue;
        }
        // Kind 'M' is still switched to state 'D' above, but gets neither a picture nor a mark
        // here.
        if (creature->GetKind() == 'M')
            continue;
        const ItemType *look = creature->GetOutfitType();
        if (!look)
            continue;
        const QPoint wo = GetTextWalkOffset(creature);
        const int a = ViewGeometry::CellShift(look->columns), b = ViewGeometry::CellShift(look->rows);
        for (int c = 1; c <= look->columns; ++c)
            for (int r = 1; r <= look->rows; ++r)
                if (const QPixmap *pix = CreatureOutfit::GetOutfitCell(*creature, uint8_t(r), uint8_t(c)))
                    Blit(painter, QPointF(sx + e + wo.x() + (c - 1) * 64 + a, sy + e + wo.y() + (r - 1) * 64 + b), *pix);
        m_creatureMarks.push_back(CreatureMark{sx + wo.x(), sy + wo.y(), creature});
    }
}

// Draws the parts filed under this tile. Each follows the step offset of the creature that carries
// it, even when that creature stands on another tile, so an effect of several tiles moves as one.
void GLGameWidget::DrawCreatureEffectCells(QPainter &painter, GameState &state, const Position &p,
                                           const TileContext &t, int e)
{
    auto cells = m_effectCells.find(p);
    if (cells == m_effectCells.end())
        return;
    for (const EffectCell &cell : cells->second) {
        const ItemType *type = cell.item->GetType();
        if (!type)
            continue;
        painter.save();
        // QPainter's setOpacity replaces the current value, so the floor's opacity has to be
        // multiplied in by hand: a floor at 0.5 and an effect at 0.5 give 0.25. The restore below
        // brings back the floor's value.
        painter.setOpacity(t.floorOpacity * (cell.replace ? 1.0 : state.GetEffectOpacity(cell.origin)));
        const QPoint wo = GetTextWalkOffset(cell.creature);
        DrawItemCells(painter, *cell.item, QPoint(t.screen.x() + e + wo.x(), t.screen.y() + e + wo.y()), false);
        painter.restore();
    }
}

void GLGameWidget::DrawTileEffects(QPainter &painter, GameState &state, const Tile &tile, const TileContext &t)
{
    for (const auto &group : tile.GetGroupItems()) {
        if (!group.item || !group.item->GetType() || !state.IsEffectVisible(group.origin))
            continue;
        painter.save();
        painter.setOpacity(t.floorOpacity * state.GetEffectOpacity(group.origin));
        DrawItemCells(painter, *group.item, t.screen, false);
        painter.restore();
    }
}

// Draws creatures with health left, and for the player also adds a light. From the seventh one on
// a tile, pictures and marks are left out, while lights, target marks and blink timing are still
// handled.
void GLGameWidget::DrawLivingCreatures(QPainter &painter, GameState &state, const std::shared_ptr<Tile> &tile,
                                       const TileContext &t, int e)
{
    const int sx = t.screen.x(), sy = t.screen.y();
    const uint64_t now = uint64_t(m_frameNowMs);
    int n = 0;
    for (const auto &creature : tile->GetCreatures()) {
        if (!creature || !creature->IsPresent() || creature->GetOutfitId() == 0 || creature->GetHealthPercent() == 0)
            continue;
        const ItemType *look = creature->GetOutfitType();
        const int w = look ? look->columns : 1;
        const int h = look ? look->rows : 1;
        const int a = ViewGeometry::CellShift(w), b = ViewGeometry::CellShift(h);
        const QPoint wo = GetTextWalkOffset(creature);
        // Adding 96 reaches the middle of the cell that runs from 64 to 128, and the step offset
        // lets the light glide along with the player.
        if (t.lighting && creature == m_player)
            AddSceneLight(QPoint(sx + 96 + wo.x() + e, sy + 96 + wo.y() + e), kPlayerLight);
        if (creature->GetPosition().z == m_player->GetPosition().z && creature->IsInteractive())
            DrawTargetMark(painter, state, *creature, QPoint(sx + e + wo.x(), sy + e + wo.y()));
        // The local player too: the grid's shift in sx, sy and its own step
        // in wo cancel out, so it stays on the middle cell through a step.
        const int el = look ? int(look->elevation) : 0;
        const int x = sx + e - el + a + wo.x();
        const int y = sy + e - el + b + wo.y();
        bool mark = true;
        bool faded = false;
        if (creature->GetKind() == 'M') {
            double opacity = 1.0;
            if (creature->IsBlinking()) {
                mark = false;
                // The phase flips once at least 500 ms have passed since the last flip. Storing
                // the frame time prevents a second flip in the same frame.
                if (now >= creature->GetBlinkTime() + 500) {
                    creature->SetBlinkTime(now);
                    creature->SetBlinkPhase(creature->GetBlinkPhase() ? 0 : 1);
                }
                opacity = creature->GetBlinkPhase() ? 0.7 : 0.3;
                faded = true;
            }
            // Tested after blinking, so its opacity of 0.3 wins for a creature that is both
            // blinking and not blocking.
            if (!creature->IsBlocking()) {
                mark = false;
                opacity = 0.3;
                faded = true;
            }
            if (faded)
                painter.setOpacity(t.floorOpacity * opacity);
        }
        if (++n > 6) {
            // This early exit must also reset the opacity, or the rest of the tile would be drawn
            // faded.
            if (faded)
                painter.setOpacity(t.floorOpacity);
            continue;
        }
        const int size = creature->GetSizePercent();
        if (size == 100) {
            for (int c = 1; c <= w; ++c)
                for (int r = 1; r <= h; ++r)
                    if (const QPixmap *pix = CreatureOutfit::GetOutfitCell(*creature, uint8_t(r), uint8_t(c)))
                        Blit(painter, QPointF(x + (c - 1) * 64, y + (r - 1) * 64), *pix);
        } else {
            // Converts a percentage into the pixel size of one cell: 50 gives 32 and 150 gives 96.
            const int cell = int(size * 0.64);
            const QPixmap composed = ComposeOutfit(creature, w, h, cell);
            // Keeps the lower right corner in place for every size. A single cell of 32 pixels
            // starts 32 further in, one of 96 starts 32 further out, and both end at x + 64.
            if (!composed.isNull())
                Blit(painter, QPointF(x + int(w * 64.0) - w * cell, y + int(h * 64.0) - h * cell), composed);
        }
        if (mark)
            m_creatureMarks.push_back(CreatureMark{x - a, y - b, creature});
        if (faded)
            painter.setOpacity(t.floorOpacity);
    }
}

// Attack goes before follow, and follow before highlight. The choice is made by id alone, so an
// attack target without a mark item gets no mark even if it is also being followed.
void GLGameWidget::DrawTargetMark(QPainter &painter, const GameState &state, const Creature &creature, QPoint at)
{
    const uint32_t id = creature.GetId();
    const Item *mark = nullptr;
    if (id == state.GetAttackTarget())
        mark = state.attackMark.get();
    else if (id == state.GetFollowTarget())
        mark = state.followMark.get();
    else if (id == state.GetHighlightedCreature())
        mark = state.highlightMark.get();
    const ItemType *type = mark ? mark->GetType() : nullptr;
    if (!type || id == 0)
        return;
    SpriteStore &sprites = SpriteStore::Instance();
    for (int c = 1; c <= type->columns; ++c)
        for (int r = 1; r <= type->rows; ++r) {
            const QPixmap *pix = sprites.GetPixmap(mark->GetSpriteId(uint8_t(r), uint8_t(c), 0));
            if (pix && !pix->isNull())
                Blit(painter, QPointF(at.x() + c * 64, at.y() + r * 64), *pix);
        }
}

// Finishes a floor once all its tiles are drawn: postponed items, missiles, 'I' items and
// countdown rings, in that order. Floors above are drawn later and can still cover all of this.
void GLGameWidget::DrawFloorTail(QPainter &painter, GameState &state, int floor, double floorOpacity,
                                 QPoint off, size_t ringsAtStart)
{
    for (const DeferredItem &d : m_afterFloorItems)
        DrawItemCells(painter, *d.item, QPoint(int(d.column * 64.0 + off.x()), int(d.row * 64.0 + off.y())), true);

    const uint64_t now = uint64_t(m_frameNowMs);
    GameMap &map = GameMap::Instance();
    for (const auto &m : m_missileBuckets[floor]) {
        // The end time must lie ahead, as the unsigned difference below would wrap otherwise, and
        // a duration of 0 would divide by zero.
        if (!state.IsMissileVisible(m->GetOrigin()) || m->GetEndTime() <= now || m->GetDuration() == 0)
            continue;
        // The share of the flight still to go: 100 ms left of 400 gives 0.25. It is capped at 1
        // when passed on.
        const float f = float(m->GetEndTime() - now) / float(m->GetDuration());
        const auto cell = map.GetScreenCell(m->GetTarget());
        const QPoint at = ViewGeometry::MissilePosition(
            cell.first, cell.second, int(m->GetSource().x) - int(m->GetTarget().x),
            int(m->GetSource().y) - int(m->GetTarget().y), qMin(1.0f, f), m->GetOffsetX(), m->GetOffsetY(),
            off.x(), off.y());
        painter.save();
        painter.setOpacity(floorOpacity * state.GetMissileOpacity(m->GetOrigin()));
        Blit(painter, QPointF(at), m->GetPicture());
        painter.restore();
    }

    for (const DeferredItem &d : m_overlayItems)
        DrawItemCells(painter, *d.item, QPoint(int(d.column * 64.0 + off.x()), int(d.row * 64.0 + off.y())), false);

    // The rings are painted directly, so queued pictures have to come out first or they could
    // cover them.
    if (ringsAtStart < m_timerRings.size())
        FlushBatch(painter);
    for (size_t i = ringsAtStart; i < m_timerRings.size(); ++i) {
        const TimerRing &ring = m_timerRings[i];
        const QRect r(ring.x + 80, ring.y + 80, 10, 10);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(QBrush(QColor(0, 0, 0, 150)), 6, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(r);
        painter.setPen(QPen(QBrush(Qt::white), 2, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
        // Qt counts arcs in sixteenths of a degree, so 1440 is the top of the circle and a
        // negative span runs clockwise. At 25 percent left, 75 * -57.6 gives about -4320, a white
        // arc of 270 degrees that grows as time runs out.
        painter.drawArc(r, 1440, int((100.0f - ring.percent) * -57.6f));
        painter.restore();
    }
    m_timerRings.resize(ringsAtStart);
}

// Settles once per frame whether lighting is on, which needs both OpenGL 3.3 and the setting. It
// must run before any tile is drawn, because it empties the light list that the tiles then fill.
void GLGameWidget::SetUpLighting(GameState &state, const Position &centre)
{
    LightMap &light = LightMap::Instance();
    m_lighting = m_gl33Available && state.settings.lighting;
    if (m_lighting) {
        light.ClearLights();
        // Floors numbered above 7 get a fixed level of 30 in place of the world's light level.
        light.SetLevel(centre.z > 7 ? 30 : state.worldLightLevel);
        light.SetAmbientColour(state.worldLightColor);
    } else if (m_lightingWasOn) {
        light.Clear();
    }
    m_lightingWasOn = m_lighting;
}

// Takes off the 128 pixel margin before scaling, so at a scale of 0.5 the logical point 224, 224
// lands on 48, 48.
void GLGameWidget::AddSceneLight(QPoint logical, const LightRecord &record)
{
    // Lights are placed in the scene's logical pixels; the light map has
    // the view's size.
    const float s = ViewGeometry::Scale(m_host->GetTileSize());
    const QPoint p(qRound((logical.x() - 128) * s), qRound((logical.y() - 128) * s));
    LightMap::Instance().AddLight(p, s, record);
}

void GLGameWidget::ComposeLighting(QPainter &painter)
{
    if (!m_lighting)
        return;
    // Sprites still waiting in the batch must be painted first, otherwise they would appear on top
    // of the light instead of under it.
    FlushBatch(painter);
    LightMap::Instance().Render(rect(), painter, this);
}
