/*
 * Paints a house preview with one Painter that goes over the same grid twice, with a dark veil
 * laid between the passes. Pass chooses cells by whether they belong to the house, Cell fetches
 * their items from the minimap, and Draw places the scaled sprites. The set of requested blocks
 * and the sprite cache live in the Painter, so the second pass reuses what the first one loaded
 * and both go away with the finished picture.
 */
#include "ui/dialogs/houses/HousePreview.h"

#include "data/ItemTypeDatabase.h"
#include "data/SpriteStore.h"
#include "minimap/Minimap.h"
#include "minimap/MinimapBlock.h"
#include "minimap/MinimapManager.h"

#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <vector>

namespace HousePreview {

namespace {

constexpr quint8 kLaterLayer = 2;

struct Later
{
    QPoint corner;
    const ItemType *type;
};

class Painter
{
public:
    // A null minimap is allowed: Cell then draws nothing, and only the veil reaches the image.
    Painter(QImage &image, Minimap *minimap) : m_p(&image), m_minimap(minimap) {}

    // One pass over the grid: the house's cells or the others.
    void Pass(const Position &centre, const QSet<Position> &tiles, bool house)
    {
        for (int c = 0; c < kColumns; ++c) {
            for (int r = 0; r < kRows; ++r) {
                // The centre sits at column 16 and row 10, counted from 0, so the view reaches 16
                // cells left, 14 right, 10 up and 8 down. A centre x of 1000 covers 984 to 1014.
                const int x = int(centre.x) - 16 + c;
                const int y = int(centre.y) - 10 + r;
                // Tested as int, before the cast to 16 bits: an x of -1 would otherwise wrap to
                // 65535 and show a cell from the far edge of the map.
                if (x < 0 || y < 0 || x > 0xffff || y > 0xffff)
                    continue;
                const Position p(uint16_t(x), uint16_t(y), centre.z);
                if (tiles.contains(p) == house)
                    Cell(p, QPoint(kCell * c, kCell * r));
            }
        }
        for (const Later &item : m_later)
            Draw(*item.type, item.corner);
        // Without this the second pass would draw the held-back items of the surroundings again,
        // bright above the veil.
        m_later.clear();
    }

    // Black at alpha 150 leaves 105/255, about 41 percent, of the brightness beneath it.
    void Veil() { m_p.fillRect(QRect(0, 0, kWidth, kHeight), QColor(0, 0, 0, kVeilAlpha)); }

private:
    void Cell(const Position &p, const QPoint &corner)
    {
        if (!m_minimap)
            return;
        // A block not in memory comes from its file once.
        const Position origin = MinimapBlock::OriginOf(p);
        if (!m_blocks.contains(origin)) {
            // Recorded before loading, so a block that yields nothing is not requested again for
            // its other cells.
            m_blocks.insert(origin);
            m_minimap->LoadBlock(origin);
        }
        const ItemTypeDatabase &types = ItemTypeDatabase::Instance();
        for (const std::uint32_t id : m_minimap->GetCellItems(p)) {
            const ItemType *type = types.FindType(id);
            if (!type)
                continue;
            if (type->effectKind == kLaterLayer)
                m_later.push_back({corner, type});
            else
                Draw(*type, corner);
        }
    }

    // A type of C x R cells reaches left and up from its cell.
    void Draw(const ItemType &type, const QPoint &corner)
    {
        if (type.Frames().empty())
            return;
        const ItemFrame &frame = type.Frames().front();
        const int columns = type.columns, rows = type.rows;
        // The last column and row land on the item's own cell and the others go left and up. For a
        // 2 x 2 type at corner (80, 40), k = 1 and j = 1 is drawn at (72, 32), and k = 2 and j = 2
        // at (80, 40).
        for (int k = 1; k <= columns; ++k) {
            for (int j = 1; j <= rows; ++j) {
                const ItemImage *image = frame.FindImage(quint8(j), quint8(k), 0);
                if (!image)
                    continue;
                const QPixmap *small = Small(image->spriteId);
                if (!small)
                    continue;
                m_p.drawPixmap(corner + QPoint(kCell * (k - columns), kCell * (j - rows)), *small);
            }
        }
    }

    // Each sprite is scaled once per picture.
    const QPixmap *Small(quint32 spriteId)
    {
        auto it = m_small.find(spriteId);
        if (it == m_small.end()) {
            const QPixmap *sprite = SpriteStore::Instance().GetPixmap(spriteId);
            // A missing sprite is stored as a null pixmap, so the store is asked for it only once.
            // The returned pointer leads into the hash, where a later insert may move entries;
            // Draw uses it before asking for the next one.
            it = m_small.insert(spriteId, sprite ? sprite->scaled(kCell, kCell, Qt::KeepAspectRatio,
                                                                  Qt::SmoothTransformation)
                                                 : QPixmap());
        }
        return it->isNull() ? nullptr : &*it;
    }

    QPainter m_p;
    Minimap *m_minimap;
    std::vector<Later> m_later;
    QSet<Position> m_blocks;
    QHash<quint32, QPixmap> m_small;
};

} // namespace

QImage Paint(const Position &centre, const QSet<Position> &tiles, int areaId)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(areaId);
    {
        // The inner block ends the QPainter before the image is returned. The shared pointer
        // outside it keeps the minimap alive while the Painter holds only a raw pointer.
        Painter painter(image, minimap.get());
        painter.Pass(centre, tiles, false);
        painter.Veil();
        painter.Pass(centre, tiles, true);
    }
    return image;
}

void PaintInto(QLabel *target, const Position &centre, const QSet<Position> &tiles, int areaId)
{
    target->setPixmap(QPixmap::fromImage(Paint(centre, tiles, areaId)));
}

} // namespace HousePreview
