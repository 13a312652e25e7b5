/*
 * Makes an outfit's coloured picture on the first request and keeps it in picture. GetPixmap
 * follows outfitId, frameIndex, row and column to two sprites, layer 0 as the base and layer 1 as
 * the mask, and Colourise combines them with the six palette colours. InitCache drops the result
 * so that the next request makes it anew.
 */
#include "render/OutfitImage.h"

#include "data/ColorPalette.h"
#include "data/ItemFrame.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpriteStore.h"
#include "render/OutfitColouring.h"

#include <atomic>

namespace {
// Relaxed order is enough, as the number guards no other data.
std::atomic<quint64> g_colourings{0};
}

quint64 OutfitImage::ColouringCount()
{
    return g_colourings.load(std::memory_order_relaxed);
}

void OutfitImage::InitCache()
{
    translucent = 0;
    picture.reset();
}

const QPixmap *OutfitImage::GetPixmap()
{
    // The kept picture is not compared with the fields it was made from: new colours or a new
    // frame show only after InitCache.
    if (picture)
        return picture.get();
    const ItemType *type = ItemTypeDatabase::Instance().FindType(outfitId);
    if (!type || frameIndex >= type->frames.size())
        return nullptr;
    const auto &frame = type->frames[frameIndex];
    if (!frame)
        return nullptr;
    SpriteStore &sprites = SpriteStore::Instance();
    const auto baseImage = frame->FindImage(row, column, 0);
    const auto maskImage = frame->FindImage(row, column, 1);
    const QPixmap *base = baseImage ? sprites.GetPixmap(baseImage->spriteId) : nullptr;
    const QPixmap *mask = maskImage ? sprites.GetPixmap(maskImage->spriteId) : nullptr;
    // A failure leaves picture null, so the next call tries again.
    picture = Colourise(base, mask);
    return picture.get();
}

std::unique_ptr<QPixmap> OutfitImage::Colourise(const QPixmap *base, const QPixmap *mask) const
{
    if (!base || !mask || base->isNull() || mask->isNull())
        return nullptr;
    std::array<QRgb, 6> rgb{};
    const ColorPalette &palette = ColorPalette::Instance();
    for (size_t i = 0; i < 6; ++i)
        rgb[i] = palette.GetColor(colours[i]).rgba();
    const QImage coloured =
        OutfitColouring::Colourise(base->toImage(), mask->toImage(), rgb, translucent != 0);
    if (coloured.isNull())
        return nullptr;
    g_colourings.fetch_add(1, std::memory_order_relaxed);
    return std::make_unique<QPixmap>(QPixmap::fromImage(coloured));
}
