/*
 * Draws picture 680 or 681 at a fixed screen size; no timer runs here, so the caller of Blink sets
 * the pace.
 */
#include "ui/dialogs/minimap/gameMarkPlayer.h"

#include "ui/widgets/Skin.h"

#include <QPainter>

namespace {
constexpr int kFirstImage = 680;
} // namespace

gameMarkPlayer::gameMarkPlayer() { setFlag(ItemIgnoresTransformations); }

QRectF gameMarkPlayer::boundingRect() const { return QRectF(0, 0, 13, 13); }

void gameMarkPlayer::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    Skin::DrawAt(*painter, QPoint(0, 0), kFirstImage + blinkFrame);
}

void gameMarkPlayer::Blink()
{
    blinkFrame = blinkFrame >= 1 ? 0 : blinkFrame + 1;
    // Covers the whole 13-pixel marker with some room to spare.
    update(QRectF(0, 0, 16, 16));
}
