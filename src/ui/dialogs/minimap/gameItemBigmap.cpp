/*
 * Draws a block's picture at the item's origin, and nothing while it has none.
 */
#include "ui/dialogs/minimap/gameItemBigmap.h"

#include <QPainter>

gameItemBigmap::gameItemBigmap(int gridIndex, uint16_t blockX, uint16_t blockY, uint8_t floor, int ppt)
    : gridIndex(gridIndex), blockX(blockX), blockY(blockY), floor(floor), ppt(ppt)
{
}

// One cell beyond the block's 16 each way: ppt = 8 gives 136, not 128.
QRectF gameItemBigmap::boundingRect() const { return QRectF(0, 0, 17 * ppt, 17 * ppt); }

void gameItemBigmap::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!picture.isNull())
        painter->drawPixmap(0, 0, picture);
}

void gameItemBigmap::SetPicture(const QPixmap &newPicture, uint64_t newRevision)
{
    picture = newPicture;
    revision = newRevision;
    update();
}
