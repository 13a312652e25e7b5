/*
 * Finds and assembles the pictures of a creature's outfit. Looks with a second layer draw on
 * coloured cells built for the creature and kept with it, and other looks take shared sprites
 * straight from the item type's frames. GetOutfitCell serves one cell for the current state, while
 * GetStandingImage and RenderAnimatedImage have ComposeSouth join all cells into one picture. A
 * null result means there is nothing to draw.
 */
#include "render/CreatureOutfit.h"

#include "data/ItemFrame.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpriteStore.h"
#include "world/Creature.h"
#include "world/OutfitImage.h"

#include <QPainter>

namespace CreatureOutfit {

namespace {

// Outfit id 0 means no look, so callers must handle null.
const ItemType *LookType(const Creature &creature)
{
    if (creature.GetOutfitId() == 0)
        return nullptr;
    return ItemTypeDatabase::Instance().FindType(creature.GetOutfitId());
}

const QPixmap *ColouredCell(Creature &creature, char state, uint8_t direction, uint8_t number,
                            uint8_t row, uint8_t column)
{
    auto &cells = creature.OutfitImages();
    // Cells are built on first need. For a creature of a kind other than 'P' the list stays empty,
    // and the search below ends in null.
    if (cells.empty())
        BuildOutfitImages(creature);
    for (const auto &cell : cells) {
        if (cell->state == state && cell->direction == direction && cell->frameNumber == number &&
            cell->row == row && cell->column == column)
            return cell->GetPixmap();
    }
    return nullptr;
}

const QPixmap *PlainCell(const ItemType &type, char state, uint8_t direction, uint8_t number,
                         uint8_t row, uint8_t column)
{
    const auto frame = type.FindFrame(state, direction, number);
    if (!frame)
        return nullptr;
    const auto image = frame->FindImage(row, column, 0);
    if (!image)
        return nullptr;
    return SpriteStore::Instance().GetPixmap(image->spriteId);
}

// Draws the whole look facing south; null when no cell was drawn.
std::unique_ptr<QPixmap> ComposeSouth(Creature &creature, const ItemType &type, char state,
                                      uint8_t colouredNumber, uint8_t plainNumber)
{
    // A look larger than the view would make a picture of up to a gigabyte.
    if (type.columns > ItemType::kMaxPictureColumns || type.rows > ItemType::kMaxPictureRows)
        return nullptr;
    // Each cell takes 64 by 64 pixels, so 2 columns and 1 row make 128 by 64.
    QImage image(type.columns * 64, type.rows * 64, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return nullptr;
    image.fill(Qt::transparent);
    bool drawn = false;
    {
        // The inner block ends the painter before the image is turned into a pixmap.
        QPainter p(&image);
        for (uint8_t c = 1; c <= type.columns; ++c) {
            for (uint8_t r = 1; r <= type.rows; ++r) {
                // Direction 3 is south. The two kinds of look number their frames differently,
                // hence the separate arguments.
                const QPixmap *cell = type.secondLayer
                                          ? ColouredCell(creature, state, 3, colouredNumber, r, c)
                                          : PlainCell(type, state, 3, plainNumber, r, c);
                if (!cell || cell->isNull())
                    continue;
                // Rows and columns count from 1, so cell (1, 1) lands at the origin.
                p.drawPixmap((c - 1) * 64, (r - 1) * 64, *cell);
                drawn = true;
            }
        }
    }
    if (!drawn)
        return nullptr;
    return std::make_unique<QPixmap>(QPixmap::fromImage(image));
}

} // namespace

// Folds eight directions into the four that looks have: 5 and 7 become 4, 6 and 8 become 2, and 1
// to 4 stay. Zero and values above 8 fall back to 3, south.
uint8_t LookDirection(uint8_t d)
{
    if (d == 5 || d == 7)
        return 4;
    if (d == 6 || d == 8)
        return 2;
    if (d == 0 || d > 8)
        return 3;
    return d;
}

void BuildOutfitImages(Creature &creature)
{
    if (creature.GetKind() != 'P')
        return;
    creature.OutfitImages() =
        OutfitImage::MakeCells(creature.GetOutfitId(), creature.GetColours(), creature.GetTranslucent());
}

// The next request for a coloured cell builds them anew. The standing picture is cached separately
// and is not reset here.
void ClearOutfitImages(Creature &creature)
{
    creature.OutfitImages().clear();
}

const QPixmap *GetOutfitCell(Creature &creature, uint8_t row, uint8_t column)
{
    const ItemType *type = LookType(creature);
    if (!type)
        return nullptr;
    const uint8_t direction = LookDirection(creature.GetDirection());
    if (type->secondLayer)
        return ColouredCell(creature, creature.GetState(), direction, creature.GetFrameNumber(), row, column);
    return PlainCell(*type, creature.GetState(), direction, creature.GetFrameNumber(), row, column);
}

const QPixmap *GetStandingImage(Creature &creature)
{
    // A reference to the creature's own slot, so the assignment below fills the cache. A null
    // result is not remembered and is tried again on the next call.
    auto &standing = creature.StandingPicture();
    if (standing)
        return standing.get();
    const ItemType *type = LookType(creature);
    if (!type)
        return nullptr;
    standing = ComposeSouth(creature, *type, 'S', 1, 0);
    return standing.get();
}

// Composed afresh on every call and owned by the caller. Only coloured looks follow the current
// frame number; plain ones use frame 0 of the current state.
std::unique_ptr<QPixmap> RenderAnimatedImage(Creature &creature)
{
    const ItemType *type = LookType(creature);
    if (!type)
        return nullptr;
    return ComposeSouth(creature, *type, creature.GetState(), creature.GetFrameNumber(), 0);
}

} // namespace CreatureOutfit
