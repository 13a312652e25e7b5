/*
 * Lists the cells of a look and colours each one lazily. MakeCells fills in records without
 * touching a sprite; GetPixmap later finds the base and mask sprites for its record, and Colourise
 * converts them to images, has them blended and converts the result back. The type is looked up
 * again at that point, so a record holds no pointer into the type database.
 */
#include "world/OutfitImage.h"

#include "data/ColorPalette.h"
#include "data/ItemFrame.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpriteStore.h"
#include "world/OutfitColouring.h"

#include <atomic>

namespace {
// Relaxed access is enough, as the count orders no other data.
std::atomic<quint64> g_colourings{0};
}

quint64 OutfitImage::ColouringCount()
{
    return g_colourings.load(std::memory_order_relaxed);
}

std::vector<std::shared_ptr<OutfitImage>> OutfitImage::MakeCells(uint32_t outfitId,
                                                                  const std::array<uint8_t, 6> &colours,
                                                                  uint8_t translucent)
{
    std::vector<std::shared_ptr<OutfitImage>> cells;
    const ItemType *type = ItemTypeDatabase::Instance().FindType(outfitId);
    if (!type || !type->secondLayer)
        return cells;
    // frameIndex is a uint8_t, so a frame 256 would wrap to 0 and show the wrong picture.
    for (size_t i = 0; i < type->Frames().size() && i < 256; ++i) {
        const ItemFrame &frame = type->Frames()[i];
        // Rows and columns count from 1, as FindImage is later given them. Rows run fastest: with
        // 2 columns and 2 rows, frame 1, column 2, row 1 is cells[6].
        for (uint8_t c = 1; c <= type->columns; ++c) {
            for (uint8_t r = 1; r <= type->rows; ++r) {
                auto cell = std::make_shared<OutfitImage>();
                cell->outfitId = outfitId;
                cell->frameIndex = uint8_t(i);
                cell->frameNumber = frame.number;
                cell->duration = frame.duration;
                cell->direction = frame.direction;
                cell->state = frame.state;
                cell->row = r;
                cell->column = c;
                cell->colours = colours;
                cell->translucent = translucent;
                cells.push_back(std::move(cell));
            }
        }
    }
    return cells;
}

void OutfitImage::InitCache()
{
    translucent = 0;
    picture.reset();
}

// The record owns the returned pixmap, so the pointer dies with the record or at InitCache. Once a
// picture exists, changing the colours or translucency has no effect on it until InitCache drops
// it.
const QPixmap *OutfitImage::GetPixmap()
{
    if (picture)
        return picture.get();
    const ItemType *type = ItemTypeDatabase::Instance().FindType(outfitId);
    // Checked again here because the fields are public and the type is looked up afresh.
    if (!type || frameIndex >= type->Frames().size())
        return nullptr;
    const ItemFrame &frame = type->Frames()[frameIndex];
    SpriteStore &sprites = SpriteStore::Instance();
    // Layer 0 is the sprite to colour, layer 1 the mask that picks the zones.
    const ItemImage *baseImage = frame.FindImage(row, column, 0);
    const ItemImage *maskImage = frame.FindImage(row, column, 1);
    const QPixmap *base = baseImage ? sprites.GetPixmap(baseImage->spriteId) : nullptr;
    const QPixmap *mask = maskImage ? sprites.GetPixmap(maskImage->spriteId) : nullptr;
    picture = Colourise(base, mask);
    return picture.get();
}

std::unique_ptr<QPixmap> OutfitImage::Colourise(const QPixmap *base, const QPixmap *mask) const
{
    if (!base || !mask || base->isNull() || mask->isNull())
        return nullptr;
    std::array<QRgb, 6> rgb{};
    const ColorPalette &palette = ColorPalette::Instance();
    // Entry i of the colours belongs to zone i of ZoneOf, so the order must be kept.
    for (size_t i = 0; i < 6; ++i)
        rgb[i] = palette.GetColor(colours[i]).rgba();
    const QImage coloured =
        OutfitColouring::Colourise(base->toImage(), mask->toImage(), rgb, translucent != 0);
    if (coloured.isNull())
        return nullptr;
    // Reached after a successful blend, so failed attempts are not counted.
    g_colourings.fetch_add(1, std::memory_order_relaxed);
    return std::make_unique<QPixmap>(QPixmap::fromImage(coloured));
}
