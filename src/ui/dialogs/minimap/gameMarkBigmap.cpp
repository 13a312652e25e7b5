/*
 * Draws a mark's icon from a cached pixmap that is filled from the mark store when needed. An
 * empty m_icon is the sign to look the mark up; hiding the marks and DropCachedIcon both empty it.
 * The window is asked at every paint, so it must outlive the item.
 */
#include "ui/dialogs/minimap/gameMarkBigmap.h"

#include "minimap/Minimap.h"
#include "minimap/MinimapManager.h"
#include "ui/dialogs/minimap/dlg_big_minimap.h"
#include "ui/widgets/PlainText.h"
#include "ui/widgets/Skin.h"

#include <QPainter>

gameMarkBigmap::gameMarkBigmap(dlg_big_minimap *window, const Position &position)
    : position(position), m_window(window)
{
    setFlag(ItemIgnoresTransformations);
}

QRectF gameMarkBigmap::boundingRect() const { return QRectF(0, 0, 16, 16); }

void gameMarkBigmap::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_window->IsShowMarks()) {
        // A hidden mark tells its text no more; shown again, it is read anew.
        if (!m_icon.isNull()) {
            m_icon = QPixmap();
            setToolTip(QString());
        }
        return;
    }
    if (m_icon.isNull()) {
        MinimapMarkEntry mark;
        const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(-1);
        // On a missing store, mark or picture m_icon stays empty, so the next paint tries again.
        if (!minimap || !minimap->GetMark(position, mark))
            return;
        const QImage *image = Skin::Image(dlg_big_minimap::MarkImageId(mark.type));
        if (!image)
            return;
        m_icon = QPixmap::fromImage(image->scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        setToolTip(PlainToolTip(mark.description));
    }
    painter->drawPixmap(0, 0, m_icon);
}

// The old tooltip stays until a later paint replaces it.
void gameMarkBigmap::DropCachedIcon()
{
    m_icon = QPixmap();
    update();
}
