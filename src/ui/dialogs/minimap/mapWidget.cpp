/*
 * Paints a set of tiles, each as a stack of item sprites, at offsets from a reference position.
 * SetTiles stores the piece and asks for a repaint; paintEvent looks up types and sprites anew
 * each time. Later items cover earlier ones.
 */
#include "ui/dialogs/minimap/mapWidget.h"

#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpriteStore.h"

#include <QPainter>

mapWidget::mapWidget(QWidget *parent) : QWidget(parent) { setFixedSize(288, 160); }

void mapWidget::SetTiles(const std::vector<ShowMapTile> &tiles, const Position &reference)
{
    m_reference = reference;
    m_tiles = tiles;
    update();
}

void mapWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Source mode overwrites the old pixels; under SourceOver a transparent fill would change
    // nothing.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const ItemTypeDatabase &types = ItemTypeDatabase::Instance();
    for (const ShowMapTile &tile : m_tiles) {
        const int dx = int(tile.position.x) - int(m_reference.x);
        const int dy = int(tile.position.y) - int(m_reference.y);
        for (const uint32_t id : tile.itemTypeIds) {
            const ItemType *type = types.FindType(id);
            // Only the first frame is drawn, so a type without frames must be skipped before
            // Frames()[0].
            if (!type || type->Frames().empty())
                continue;
            const int rows = type->rows, columns = type->columns;
            for (int c = 1; c <= columns; ++c) {
                for (int r = 1; r <= rows; ++r) {
                    const ItemImage *image = type->Frames()[0].FindImage(quint8(r), quint8(c), 0);
                    const QPixmap *sprite = image ? SpriteStore::Instance().GetPixmap(image->spriteId) : nullptr;
                    if (!sprite)
                        continue;
                    // The last column and row land on the same cell whatever the item's size, and
                    // the others extend left and up: with columns = 2, c = 1 is drawn one cell
                    // left of c = 2.
                    const QPoint at((dx + c + 5 - columns) * kCell, (dy + r + 3 - rows) * kCell);
                    p.drawPixmap(at, sprite->scaled(kCell, kCell, Qt::KeepAspectRatio, Qt::SmoothTransformation));
                }
            }
        }
    }
}
